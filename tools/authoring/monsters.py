# Authoring script: rewrites data/monsters.txt from the rows' names, roles and overrides.
import re, sys
sys.path.insert(0, sys.path[0])
from names import N
SRC = sys.argv[1]
rows = {}
cur = None
for line in open(SRC):
    m = re.match(r'monster (\d+)-(\d+) placeholder', line)
    if m: continue
    m = re.match(r'monster (\d+) (.*)', line)
    if m:
        cur = int(m.group(1)); rows[cur] = {'name': m.group(2).strip(), 'const': None, 'ab': [], 'flags': set(), 'flags2': set()}
        continue
    if cur is None: continue
    s = line.strip().split()
    if not s: continue
    if s[0] == 'const': rows[cur]['const'] = s[1]
    elif s[0] == 'ability': rows[cur]['ab'].append((int(s[1]), int(s[2])))
    elif s[0] == 'flags': rows[cur]['flags'] |= set(s[1:])
    elif s[0] == 'flags2': rows[cur]['flags2'] |= set(s[1:])
for nr, (nm, role) in N.items():
    rows[nr] = {'name': nm, 'const': None, 'ab': [], 'flags': set(), 'flags2': set(), 'role': role}
assert sorted(rows) == list(range(1097))

RULES = [  # (regex on the name, role); first match wins
 (r'Elemental', 'elemental'), (r'Longdead|Soulless|Mummy|Wight|Ghoul|Skeleton|Dead One|Carrion|Corpse Candle', 'undead'),
 (r'Lich|Bane|Mound King|Tomb Priest|Wraith|Shadow Tribune|Forgotten King|Prince of Death', 'ucmdr'),
 (r'Ghost|Spectral|Shade|Shadow|Apparition|Dispossessed|Phantom|Wailing|Spectre', 'ghost'),
 (r'Phantasmal', 'illusion'), (r'Horror|Thing|Otherness|Vastness|Dweller|Watcher|Void|Spawn|Foul Beast|Aboleth', 'horror'),
 (r'Devil|Imp$|Fiend|Demon|Rage Lord|Lord of Hell|Lord of Corruption|Baphomet|Plague Wind', 'demon'),
 (r'Dragon|Drake|Wyrm|Wyvern', 'drake'), (r'Kraken|Sea Serpent|Shark|Lobster|Sea Lion|Sea Dog|Sea Stag|Hippocampus', 'seabeast'),
 (r'Serpent|Lamia|Naga', 'serpent'),
 (r'Golem|Statue|Crusher|Mechanical|Clockwork|Iron Pig|Monolith|Colossal|Glyph|Manikin|Mandragora|Vine|Dark Vines|Corpse Construct|Gargoyle|Construct|Fountain', 'construct'),
 (r'Angel|Seraph|Virtue|Arch Angel', 'angel'), (r'Troll', 'troll'),
 (r'Jotun|Giant|Titan|Cyclops|Ettin|Minotaur|Tartarian|Sea Troll|Vaetti|Sea Father|Treelord', 'giant'),
 (r'Wolf|Bear|Boar|Lion|Hawk|Raptor|Elephant|Mammoth|Behemoth|Gryphon|Chimera|Cockatrice|Basilisk|Scorpion Beast|Spider|Bull|Moose|Dragonfly|Harpy|Bog Beast|Nightmare|Sphinx|Shedu|Cu Sidhe|Horned', 'beast'),
 (r'Scout', 'scout'), (r'Spy', 'spy'), (r'Slayer|Assassin', 'assassin'),
 (r'Priest|Friar|Monk|Censor|Cardinal|Patriarch|Hierophant|Pontifex|Bishop|Acolyte|Flagellant Master|Mystagogue|Witch Doctor|Theurg Communicant', 'priest'),
 (r'Mage|Wizard|Warlock|Sorcer|Conjurer|Circle Master|Druid|Shaman|Mystic|Sage|Seer|Illusionist|Necromancer|Pyromancer|Hydromancer|Initiate|Adept|Wind Master|Theurg|Witch|Hag|Oracle|Stargazer|Alchemist|Thaumaturg|Crone|Eunuch|Smith|Elder', 'mage'),
 (r'Knight|Paladin|Cataphract|Gryphon Rider', 'knight'), (r'Heavy Cavalry|Horseman|Mounted Archer|Horse Archer', 'hcav'),
 (r'Light Cavalry|Tribal Cavalry|Barbarian Horseman|Rider', 'lcav'), (r'Centaur', 'centaur'),
 (r'Hero|Heroine|Einhere|Immortal|Master of the Games|King of Legends|Son of Titans|King Triumphant|Lady of Spiders|Master with|Blood Marshal|Member of|Traitor King|Feathered|Eagle Priest|Black Bull|White Satyr|Green Knight|Sacred One|Harpy Queen|Maker of the Maze|Monster in the Maze|Witch Hunter General|Guild Master|Ettin Mandragora|Apostatic', 'hero'),
 (r'Commander|General|Warlord|War Master|Captain|Chief|Lord|King|Queen|Khan|Noble|Castellan|Jarl|Herse|Vanherse|Centurion|Taskmaster|Consort|Tribune|Burgmeister|Champion', 'cmdr'),
 (r'Crossbow|Arbalest', 'xbow'), (r'Slinger', 'sling'), (r'Archer|Longbow|Bowman|Blowpipe|Hurler|Velite|Peltast', 'archer'),
 (r'Militia|Slave$|Blood Slave|Peasant', 'militia'), (r'Heavy Infantry|Huskarl|Hirdman|Hoplite|Legionnaire|Hastatus|Guard|Axeman|Halberdier|Pikeneer|Amazon', 'hinf'),
 (r'Standard', 'standard'),
]
def role_of(nr, r):
    if r.get('role'): return r['role']
    for rx, role in RULES:
        if re.search(rx, r['name']): return role
    return 'inf'

# pretender forms: number -> (design points, kind)
GODS = {109:(200,'sea'),138:(150,'beast'),158:(140,'mage'),159:(180,'beast'),215:(190,'angel'),216:(230,'drake'),
 245:(150,'mage'),250:(170,'giant'),265:(230,'drake'),266:(230,'drake'),320:(160,'undead'),383:(180,'undead'),
 384:(200,'giant'),385:(150,'mage'),386:(200,'giant'),387:(160,'beast'),388:(180,'giant'),395:(170,'undead'),
 401:(140,'mage'),472:(100,'construct'),486:(150,'mage'),499:(190,'giant'),500:(160,'giant'),501:(180,'giant'),
 509:(200,'angel'),546:(160,'sea'),550:(140,'mage'),600:(220,'giant'),601:(130,'mage'),603:(190,'serpent'),
 604:(180,'demon'),605:(200,'giant'),607:(200,'demon'),644:(200,'undead'),645:(160,'undead'),652:(200,'sea'),
 653:(190,'serpent'),655:(180,'beast'),656:(90,'construct'),657:(80,'construct'),661:(170,'beast'),779:(170,'serpent'),
 812:(180,'giant'),857:(150,'construct'),873:(160,'sea'),874:(180,'mage'),905:(190,'mage'),955:(150,'mage'),
 956:(160,'mage'),957:(200,'giant'),958:(110,'construct'),961:(230,'sea'),964:(170,'giant'),978:(170,'beast'),
 979:(170,'beast'),1025:(120,'construct'),1026:(190,'undead')}
SECOND = {226:216, 267:265, 268:266, 402:401}
SEA = {'sea'}

def base(role):
    b = dict(ap=12, mapmove=1, size=2, hp=10, prot=0, str=10, enc=1, prec=10, att=10, de=10, mr=10, mor=10,
             w=['Spear'], a=['Quilted Jerkin'], gcost=None, rcost=None, fl=set(), fl2=set(), ab=[], lead=None)
    R = role
    if R == 'militia': b.update(att=8, de=8, mor=8, prec=8, w=['Spear'], a=['Quilted Jerkin', 'Round Shield'])
    elif R == 'linf': b.update(att=10, de=11, w=['Short Sword'], a=['Quilted Jerkin', 'Buckler', 'Felt Cap'])
    elif R == 'inf': b.update(w=['Spear'], a=['Ring Shirt', 'Round Shield', 'Iron Cap'])
    elif R == 'hinf': b.update(hp=11, str=11, mor=11, enc=2, w=['Broad Sword'], a=['Chain Mail Hauberk', 'Kite Shield', 'Full Helmet'])
    elif R == 'sacred': b.update(hp=12, str=11, att=12, de=11, mor=14, mr=12, enc=2, w=['Broad Sword'], a=['Sacred Mail', 'Kite Shield', 'Crested Helmet'], fl={'holy'})
    elif R == 'standard': b.update(mor=14, w=['Short Sword'], a=['Ring Shirt', 'Iron Cap'], ab=[(103, 10)])
    elif R == 'archer': b.update(prec=12, att=9, de=9, w=['Dagger', 'Short Bow'], a=['Quilted Jerkin', 'Felt Cap'])
    elif R == 'xbow': b.update(att=9, de=9, w=['Dagger', 'Crossbow'], a=['Scale Coat', 'Iron Cap'])
    elif R == 'sling': b.update(prec=11, att=9, de=9, w=['Dagger', 'Sling'], a=['Quilted Jerkin'])
    elif R == 'lcav': b.update(ap=22, mapmove=3, size=3, hp=11, de=12, w=['Mounted Spear', 'Horse Kick'], a=['Boiled Leather Coat', 'Buckler', 'Felt Cap'], fl={'mounted'})
    elif R == 'hacav': b.update(ap=22, mapmove=3, size=3, hp=11, prec=12, de=11, w=['Sabre', 'Horse Bow', 'Horse Kick'], a=['Boiled Leather Coat', 'Felt Cap'], fl={'mounted'})
    elif R == 'hcav': b.update(ap=18, mapmove=2, size=3, hp=13, str=12, att=11, de=11, enc=3, mor=12, w=['Lance', 'Cavalry Sword', 'Horse Kick'], a=['Plated Hauberk', 'Kite Shield', 'Full Helmet'], fl={'mounted'})
    elif R == 'knight': b.update(ap=18, mapmove=2, size=3, hp=14, str=13, att=13, de=12, enc=3, mor=14, mr=11, w=['Heavy Lance', 'Broad Sword', 'Horse Kick'], a=['Full Plate', 'Kite Shield', 'Great Helm'], fl={'mounted'})
    elif R == 'centaur': b.update(ap=22, mapmove=3, size=3, hp=18, str=13, att=11, de=11, prec=12, mor=11, w=['Spear', 'Short Bow', 'Hooves'], a=['Boiled Leather Coat'], fl={'forestsurvival'})
    elif R == 'cmdr': b.update(hp=12, str=11, att=12, de=12, mor=12, mr=11, w=['Broad Sword'], a=['Chain Mail Hauberk', 'Kite Shield', 'Full Helmet'], lead='goodleader')
    elif R == 'ucmdr': b.update(hp=16, str=12, att=12, de=11, mor=50, mr=14, w=['Grave Scythe'], a=['Ancient Cuirass', 'Rusted Helmet'], fl={'undead', 'neednoteat', 'poisonres', 'coldres'}, lead='goodleader', ab=[(183, 5)])
    elif R == 'mage': b.update(hp=9, str=9, att=8, de=8, mr=15, mor=10, enc=1, w=['Quarterstaff'], a=['Mage Robe'], lead='poorleader')
    elif R == 'priest': b.update(hp=10, att=9, de=9, mr=14, mor=12, w=['Mace'], a=['Priestly Vestments'], lead='poorleader')
    elif R == 'upriest': b.update(hp=12, att=9, de=9, mr=15, mor=50, w=['Skull Rod'], a=['Grave Wrappings'], fl={'undead', 'neednoteat', 'poisonres', 'coldres'}, lead='poorleader')
    elif R == 'scout': b.update(mapmove=2, de=12, w=['Short Sword', 'Short Bow'], a=['Quilted Jerkin'], fl={'stealthy', 'forestsurvival', 'mountainsurvival'}, lead='noleader', ab=[(108, 20)])
    elif R == 'spy': b.update(mapmove=2, de=11, w=['Dagger'], a=[], fl={'stealthy'}, lead='noleader', ab=[(214, 1), (108, 30)])
    elif R == 'assassin': b.update(mapmove=2, hp=12, att=14, de=13, prec=12, mor=14, w=['Poisoned Dagger', 'Stiletto'], a=['Quilted Jerkin'], fl={'stealthy'}, lead='noleader', ab=[(213, 1), (108, 30)])
    elif R == 'undead': b.update(ap=10, hp=9, att=9, de=8, mr=5, mor=50, prec=6, w=['Rusty Sword'], a=['Rusted Shield', 'Rusted Helmet'], fl={'undead', 'neednoteat', 'poisonres', 'coldres', 'noheal'})
    elif R == 'ghost': b.update(ap=14, hp=12, str=8, att=11, de=13, mr=16, mor=50, w=['Ghost Touch'], a=[], fl={'undead', 'neednoteat', 'poisonres', 'coldres', 'ethereal', 'flying'}, ab=[(183, 6)])
    elif R == 'illusion': b.update(hp=1, mor=50, w=['Spectral Blade'], a=['Spectral Mail', 'Spectral Shield', 'Spectral Helmet'], fl={'illusion', 'neednoteat', 'poisonres'}, gcost=0, rcost=0)
    elif R == 'horror': b.update(ap=16, mapmove=3, size=5, hp=60, prot=10, str=20, att=16, de=14, prec=10, mr=18, mor=50, w=['Horror Claws', 'Horror Maw'], a=[], fl={'demon', 'neednoteat', 'poisonres', 'coldres', 'fireres', 'shockres', 'flying'}, fl2={'magicbeing'}, ab=[(183, 10), (189, 10)])
    elif R == 'demon': b.update(ap=14, size=3, hp=22, prot=8, str=15, att=13, de=12, mr=14, mor=14, w=['Hellfire Claw'], a=[], fl={'demon', 'fireres'}, fl2={'magicbeing'}, ab=[(183, 5)])
    elif R == 'demonlord': b.update(ap=16, mapmove=3, size=5, hp=70, prot=14, str=22, att=17, de=15, prec=14, mr=18, mor=30, w=['Hellfire Claw', 'Demon Whip'], a=[], fl={'demon', 'fireres', 'immortal', 'flying'}, fl2={'magicbeing'}, lead='expertleader', ab=[(183, 10)])
    elif R == 'drake': b.update(ap=14, mapmove=2, size=4, hp=38, prot=14, str=18, att=12, de=9, prec=9, mr=12, mor=14, w=['Dragon Bite', 'Searing Breath', 'Lashing Tail'], a=[], fl={'fireres', 'animal'})
    elif R == 'seabeast': b.update(ap=14, mapmove=2, size=4, hp=35, prot=8, str=18, att=11, de=9, mr=8, mor=12, w=['Shark Jaws'], a=[], fl={'aquatic', 'animal'})
    elif R == 'serpent': b.update(ap=14, size=3, hp=20, prot=6, str=14, att=12, de=11, mr=12, mor=12, w=['Serpent Bite', 'Constrict'], a=[], fl={'coldblood', 'swampsurvival', 'animal'})
    elif R == 'construct': b.update(ap=8, size=4, hp=40, prot=16, str=18, att=10, de=6, mr=16, mor=50, prec=5, w=['Stone Fist'], a=[], fl={'inanimate', 'neednoteat', 'poisonres', 'noheal', 'coldres'}, fl2={'magicbeing'})
    elif R == 'angel': b.update(ap=18, mapmove=3, size=2, hp=16, prot=6, str=13, att=13, de=13, mr=16, mor=16, w=['Seraph Spear'], a=['Crystal Mail'], fl={'holy', 'flying'}, fl2={'magicbeing'})
    elif R == 'spirit': b.update(ap=16, mapmove=3, hp=18, prot=4, str=12, att=12, de=13, mr=16, mor=14, w=['Burning Touch'], a=[], fl={'neednoteat', 'poisonres', 'flying'}, fl2={'magicbeing'})
    elif R == 'troll': b.update(size=4, hp=30, prot=8, str=18, att=11, de=8, mr=9, mor=13, enc=2, w=['Troll Claws'], a=['Troll Hide'], ab=[(189, 10)])
    elif R == 'giant': b.update(size=4, hp=28, prot=4, str=19, att=11, de=9, mr=12, mor=13, enc=2, prec=9, w=['Giant Club'], a=['Giant Mail', 'Giant Helmet'])
    elif R == 'beast': b.update(ap=18, mapmove=2, size=2, hp=14, prot=3, str=12, att=11, de=11, prec=5, mr=6, mor=10, w=['Bite', 'Claw'], a=[], fl={'animal'})
    elif R == 'bigbeast': b.update(ap=16, mapmove=2, size=5, hp=55, prot=10, str=22, att=10, de=6, prec=5, mr=6, mor=12, w=['Gore', 'Stomp'], a=[], fl={'animal', 'trample'})
    elif R == 'elemental': b.update(ap=14, size=2, hp=12, prot=6, str=14, att=12, de=10, mr=14, mor=50, w=['Elemental Fist'], a=[], fl={'neednoteat', 'poisonres', 'noheal'}, fl2={'magicbeing'})
    elif R == 'hero': b.update(hp=18, str=14, att=15, de=14, prec=13, mr=14, mor=16, w=['Rune Blade'], a=['Black Steel Mail', 'Kite Shield', 'Great Helm'], fl={'heal'}, lead='expertleader')
    elif R == 'god': b.update(ap=14, mapmove=2, size=5, hp=60, prot=10, str=20, att=14, de=12, prec=12, mr=18, mor=30, w=['Pretender Blade'], a=[], fl={'immortal', 'heal'}, lead='expertleader', fl2={'okmagicleader'})
    return b

def strength(b):
    # the same figure as the content report
    prot = b['prot'] + sum(ARM[x][0] for x in b['a'])
    arm_def = sum(ARM[x][1] for x in b['a'])
    mel = [WPN[x] for x in b['w'] if WPN[x]['rng'] == 0]
    mis = [WPN[x] for x in b['w'] if WPN[x]['rng'] != 0]
    md = max([w['dmg'] + (b['str'] if 'str' in w['flags'] else 0) for w in mel] + [b['str'] // 2])
    s = b['hp'] + 2 * prot + 2 * (b['att'] - 10) + 2 * (b['de'] + arm_def - 10) + md + (b['mor'] - 10)
    if mis: s += max(w['dmg'] for w in mis) + b['prec'] - 10
    s += (b['ap'] - 12) // 2
    return max(1, s)

# weapon and armour tables, read back from the data files
WPN = {}; ARM = {}
def readblocks(path, kind):
    d = {}; cur = None
    for line in open(path):
        m = re.match(kind + r' (\d+) (.*)', line)
        if m: cur = m.group(2).strip(); d[cur] = {'dmg': 0, 'rng': 0, 'flags': '', 'prot': 0, 'def': 0}; continue
        s = line.split()
        if cur and len(s) >= 2 and s[0] in ('dmg', 'range', 'flags', 'prot', 'def'):
            k = {'range': 'rng'}.get(s[0], s[0])
            d[cur][k] = ' '.join(s[1:]) if k == 'flags' else int(s[1])
    return d
import os
root = os.path.dirname(os.path.dirname(SRC))
WPN = readblocks(os.path.join(os.path.dirname(SRC), 'weapons.txt'), 'weapon')
for k, v in WPN.items():
    f = v['flags']
    if f.startswith('0x') or f.isdigit(): v['flags'] = 'str' if int(f, 0) & 1 else ''
A2 = readblocks(os.path.join(os.path.dirname(SRC), 'armors.txt'), 'armor')
ARM = {k: (v['prot'], v['def']) for k, v in A2.items()}

from overrides import OV, extra_rules
out = []
for nr in range(1097):
    r = rows[nr]
    role = role_of(nr, r)
    gk = GODS.get(nr, GODS.get(SECOND.get(nr, -1), (0, None)))[1]
    if gk: role = {'drake':'drake','giant':'giant','mage':'mage','undead':'ucmdr','beast':'bigbeast','sea':'seabeast',
                   'serpent':'serpent','angel':'angel','demon':'demonlord','construct':'construct'}[gk]
    if nr in SECOND: role = 'mage'
    role = OV.get(nr, {}).get('role', role)
    b = base(role)
    if gk:
        b.update(hp=max(b['hp'] * 2, 24 if role == 'mage' else 60), mr=18, mor=30, prot=b['prot'] + 4, att=b['att'] + 3, de=b['de'] + 2, str=b['str'] + 4)
        b['fl'] |= {'immortal'}; b['fl'] -= {'animal'}; b['lead'] = 'expertleader'; b['fl2'] |= {'okmagicleader'}
        if role == 'mage': b['w'] = ['Sceptre Strike']; b['a'] = ['Silk Robe']; b['hp'] = 24
    b['role'] = role
    b['fl'] |= r['flags']
    keep2 = {f for f in r['flags2'] if f in ('magicbeing', 'undeadcount') or nr == 307}
    b['fl2'] |= keep2
    ab = dict(b['ab'])
    for k, v in r['ab']: ab[k] = v
    b['ab'] = ab
    extra_rules(nr, r['name'], b)
    for k, v in OV.get(nr, {}).items():
        if k == 'ab': b['ab'].update(v)
        elif k == 'fl+': b['fl'] |= set(v.split())
        elif k == 'fl-': b['fl'] -= set(v.split())
        elif k == 'fl2+': b['fl2'] |= set(v.split())
        else: b[k] = v
    if nr in GODS:
        pts, kind = GODS[nr]
        b['gcost'] = pts; b['rcost'] = 0
        b['ab'].setdefault(242, 2 if pts < 170 else 1); b['ab'].setdefault(243, 60 if pts < 170 else 80)
        if kind == 'sea': b['fl'] |= {'amphibian'}
    if nr in SECOND:
        b['ab'][195] = SECOND[nr]; b['ab'].pop(242, None); b['ab'].pop(243, None)
        b['gcost'] = GODS[SECOND[nr]][0]; b['rcost'] = 0
    s = strength(b)
    if b['gcost'] is None:
        g = max(5, round(s * 0.3 - 3))
        if b['lead'] and role not in ('scout', 'spy'): g += {'poorleader': 15, 'goodleader': 30, 'expertleader': 50}.get(b['lead'], 10)
        if role == 'mage': g += 70
        if role in ('priest', 'upriest'): g += 40
        if role in ('scout',): g = 25
        if role == 'spy': g = 40
        if role == 'assassin': g = max(g, 60)
        if 'holy' in b['fl'] and role not in ('priest',): g += 5
        if 'undead' in b['fl'] and role in ('undead',): g = max(3, g // 2)
        b['gcost'] = min(g, 999)
    if b['rcost'] is None:
        b['rcost'] = max(1, sum(ARM[x][0] for x in b['a']) // 2 + (3 if b['size'] >= 3 else 0))
    if b['lead']:
        b['fl2'] |= {b['lead']} if b['lead'] != 'okleader' else set()
    b['spr1'] = 2 * (nr + 1)
    lines = [f'monster {nr} {r["name"]}']
    if r['const']: lines.append(f'  const {r["const"]}')
    for k, key in [('spr1', 'spr1'), ('ap', 'ap'), ('mapmove', 'mapmove'), ('size', 'size'), ('hp', 'hp'), ('prot', 'prot'),
                   ('str', 'str'), ('enc', 'enc'), ('prec', 'prec'), ('att', 'att'), ('de', 'def'), ('mr', 'mr'), ('mor', 'mor')]:
        lines.append(f'  {key} {b[k]}')
    for k, v in list(b['ab'].items())[:6]: lines.append(f'  ability {k} {v}')
    assert len(b['ab']) <= 6, (nr, b['ab'])
    if b['w']: lines.append('  weapon ' + ', '.join(str(x) for x in b['w'][:4]))
    if b['a']: lines.append('  armor ' + ', '.join(b['a'][:3]))
    lines.append(f'  gcost {b["gcost"]}'); lines.append(f'  rcost {b["rcost"]}')
    if b['fl']: lines.append('  flags ' + ' '.join(sorted(b['fl'])))
    if b['fl2']: lines.append('  flags2 ' + ' '.join(sorted(b['fl2'])))
    out.append('\n'.join(lines))
hdr = open(SRC).read().split('\n\n')[0]
open(SRC, 'w').write(hdr + '\n\n' + '\n\n'.join(out) + '\n')
