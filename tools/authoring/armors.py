import sys
A = []
def a(name, prot, de, enc, typ): A.append((name, prot, de, enc, typ))
B, S, H = 5, 4, 6
a('Nothing', 0, 0, 0, B)
# body armour
a('Quilted Jerkin', 5, 0, 0, B); a('Ring Shirt', 8, 0, 1, B); a('Scale Coat', 10, -1, 2, B)
a('Chain Mail Hauberk', 12, -1, 2, B); a('Plated Hauberk', 15, -2, 3, B); a('Full Plate', 18, -3, 4, B)
a('Hide Shirt', 6, 0, 0, B)
# shields
a('Buckler', 1, 2, 0, S); a('Round Shield', 2, 3, 1, S); a('Kite Shield', 3, 4, 1, S); a('Tower Shield', 4, 5, 2, S)
# helmets
a('Felt Cap', 2, 0, 0, H); a('Iron Cap', 4, 0, 0, H); a('Full Helmet', 6, 0, 0, H)
a('Robe', 1, 0, 0, B); a('Chitin Plates', 9, 0, 1, B)
# ---- further body armour (row 17 on)
for n, p, d, e in [('Boiled Leather Coat', 7, 0, 1), ('Bronze Cuirass', 11, -1, 2), ('Bronze Scale Coat', 10, -1, 2),
                   ('Lamellar Coat', 11, -1, 2), ('Linen Cuirass', 7, 0, 0), ('Brigandine', 13, -1, 2),
                   ('Mail and Plate', 16, -2, 3), ('Black Iron Plate', 19, -3, 4), ('Jade Lamellar', 12, -1, 2),
                   ('Feather Cloak', 3, 1, 0), ('Cotton Armour', 6, 0, 0), ('Coral Plates', 10, -1, 1),
                   ('Shell Coat', 9, 0, 1), ('Sharkskin Vest', 7, 0, 0), ('Fur Cloak', 5, 0, 0),
                   ('Bear Pelt', 6, 0, 0), ('Giant Mail', 14, -1, 2), ('Giant Plate', 18, -2, 3),
                   ('Rotting Mail', 9, -1, 2), ('Grave Wrappings', 3, 0, 0), ('Ancient Cuirass', 11, -1, 2),
                   ('Spectral Mail', 10, 0, 0), ('Bone Harness', 8, 0, 1), ('Scale Barding Coat', 13, -1, 2),
                   ('Cataphract Mail', 16, -2, 3), ('Padded Gambeson', 6, 0, 0), ('Studded Leather', 8, 0, 1),
                   ('Tiger Pelt', 5, 0, 0), ('Lion Pelt', 5, 0, 0), ('Wicker Armour', 5, 0, 0),
                   ('Silk Robe', 2, 1, 0), ('Priestly Vestments', 3, 0, 0), ('Mage Robe', 2, 0, 0),
                   ('Golden Scale', 13, -1, 2), ('Crystal Mail', 14, 0, 1), ('Sun Plate', 17, -1, 2),
                   ('Marble Plate', 18, -2, 3), ('Dragon Scale', 15, 0, 1), ('Hydra Hide', 12, 0, 1),
                   ('Bark Skin Coat', 10, 0, 1), ('Troll Hide', 8, 0, 1), ('Iron Scale', 14, -1, 2),
                   ('Clockwork Plate', 17, -2, 3), ('Sacred Mail', 13, -1, 2), ('Black Steel Mail', 16, -1, 2),
                   ('Weightless Mail', 12, 0, 0), ('Ice Plate', 15, -1, 2)]:
    a(n, p, d, e, B)
# further shields
for n, p, d, e in [('Hide Shield', 1, 2, 0), ('Wicker Shield', 1, 2, 0), ('Bronze Shield', 3, 3, 1),
                   ('Hoplon', 3, 4, 1), ('Scutum', 4, 4, 1), ('Pavise', 5, 6, 3), ('Coral Shield', 2, 3, 1),
                   ('Turtle Shell Shield', 3, 3, 1), ('Giant Shield', 5, 4, 2), ('Jade Shield', 3, 4, 1),
                   ('Feather Shield', 1, 3, 0), ('Bone Shield', 2, 3, 1), ('Black Steel Shield', 5, 5, 2),
                   ('Sun Shield', 4, 5, 1), ('Lead Shield', 4, 3, 2), ('Vine Shield', 3, 4, 1),
                   ('Ice Shield', 4, 4, 1), ('Spectral Shield', 2, 4, 0), ('Rusted Shield', 2, 2, 1),
                   ('Sea Shield', 3, 4, 1)]:
    a(n, p, d, e, S)
# further helmets
for n, p, d, e in [('Bronze Helmet', 5, 0, 0), ('Crested Helmet', 6, 0, 0), ('Horned Helmet', 5, 0, 0),
                   ('Spangenhelm', 5, 0, 0), ('Great Helm', 7, 0, 1), ('Jade Helmet', 5, 0, 0),
                   ('Feather Crown', 1, 0, 0), ('Skull Mask', 3, 0, 0), ('Coral Helmet', 4, 0, 0),
                   ('Giant Helmet', 6, 0, 0), ('Black Steel Helm', 8, 0, 1), ('Sun Helm', 7, 0, 0),
                   ('Rusted Helmet', 3, 0, 0), ('Mitre', 1, 0, 0), ('Wolf Hood', 2, 0, 0),
                   ('Iron Mask', 5, 0, 0), ('Turban Helmet', 4, 0, 0), ('Spectral Helmet', 4, 0, 0),
                   ('Shell Helmet', 4, 0, 0), ('Ice Crown', 4, 0, 0), ('Lacquered Helmet', 5, 0, 0),
                   ('Conical Helmet', 4, 0, 0), ('Barbute', 6, 0, 0),
                   ('Gilded Helmet', 6, 0, 0), ('Tribal Headdress', 1, 0, 0), ('Bone Helmet', 4, 0, 0),
                   ('Deep Helmet', 5, 0, 0), ('Plumed Helm', 6, 0, 0), ('Lion Helm', 6, 0, 0),
                   ('Marble Helm', 7, 0, 1), ('Crystal Helm', 6, 0, 0),
                   ('Hell Helm', 7, 0, 0)]:
    a(n, p, d, e, H)
assert len(A) == 116, len(A)
names = [x[0].lower() for x in A]; assert len(set(names)) == 116
out = ['# Armours. "armor ROW NAME", fields prot def enc type (4 shield, 5 body, 6 helmet).', '']
for i, (n, p, d, e, t) in enumerate(A):
    out += [f'armor {i} {n}', f'  prot {p}', f'  def {d}', f'  enc {e}', f'  type {t}', '']
open(sys.argv[1], 'w').write('\n'.join(out))
