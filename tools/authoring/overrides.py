import re
def elemental(nr, b):
    for first, kind in [(408, 'water'), (831, 'ice'), (493, 'earth'), (567, 'air')]:
        if first <= nr < first + 6:
            t = nr - first + 1
            b.update(size=min(6, t + 1), hp=8 + 9 * t, str=10 + 2 * t, att=10 + t // 2, de=9 + t // 2, prot=4 + t, gcost=0, rcost=0)
            if kind == 'water': b['fl'] |= {'aquatic'}; b['w'] = ['Tidal Slam']
            if kind == 'ice': b['fl'] |= {'aquatic', 'coldres'}; b['w'] = ['Freezing Slam']; b['prot'] += 4
            if kind == 'earth': b['fl'] |= {'trample'}; b['w'] = ['Earth Shaker' if t > 3 else 'Stone Fist']; b['prot'] += 6; b['ap'] = 8
            if kind == 'air': b['fl'] |= {'flying', 'shockres', 'ethereal', 'trample'}; b['w'] = ['Whirlwind Blow', 'Thunder Strike']; b['prot'] = 0; b['ap'] = 20
            return True
    return False

SEAWORDS = r'Triton|Atlantian|Reef|Merman|Ichtyid|Amber Clan|Coral|Deep|Shambler|Sea |Oceanid|Kelp|Pearl|Tide|Nereid|Siren|Whale|Seahorse|Hippocampus|Drowned|Abyssal|Dagon|Slave Trooper|Slave Guardian|Lobo|Slave Spearman|Mind|Illithid|Aboleth|Undine|Shark Knight'
def extra_rules(nr, name, b):
    if elemental(nr, b): return
    R = b['role']
    if re.search(SEAWORDS, name) and 'aquatic' not in b['fl']: b['fl'] |= {'amphibian'}
    if re.search(r'Abysian|Anathemant|Demonbred|Humanbred|Ember|Lava|Smoulder', name):
        b['fl'] |= {'fireres', 'heat'}; b['size'] = 3; b['hp'] += 6; b['str'] += 3; b['mor'] += 2; b['mr'] += 1
        if R in ('hinf', 'inf', 'linf'): b['w'] = ['Maul' if R == 'hinf' else 'Battle Axe']
    if re.search(r'Jotun|Frost Giant|Niefel|Rime', name):
        b['fl'] |= {'coldres'}
        if R not in ('scout',): b.update(size=4, hp=max(b['hp'], 24), str=max(b['str'], 18))
        if R in ('hinf', 'inf', 'militia', 'giant'): b['w'] = ['Jotun Axe'] if 'Axe' in name else ['Jotun Spear']
        if 'Hurler' in name: b['w'] = ['Giant Fist', 'Hurled Rock']
        b['a'] = ['Giant Mail', 'Giant Shield', 'Giant Helmet'] if R != 'mage' else ['Fur Cloak']
    if re.search(r'Lizard|Saur|Scaled|Swamp Guard|C\'tis', name): b['fl'] |= {'coldblood', 'swampsurvival'}
    if re.search(r'Satyr', name): b['fl'] |= {'forestsurvival'}; b['w'] = ['Spear', 'Ram Horns'] if R != 'mage' else ['Quarterstaff']
    if re.search(r'Centaur|Sagittarian', name): b.update(size=3, ap=22, mapmove=3); b['fl'] |= {'forestsurvival'}
    if re.search(r'Minotaur', name): b.update(size=4, hp=32, str=20); b['w'] = ['Great Club', 'Minotaur Horns']
    if re.search(r'Harpy', name): b['fl'] |= {'flying', 'female'}; b['w'] = ['Talons']; b['a'] = []; b['hp'] = 9; b['ap'] = 18
    if re.search(r'Amazon|Sorceress|Priestess|Seraphine|Heroine|Queen|Lady|Maiden|Witch|Hag|Crone|Nymph|Dryad|Siren|Valkyrie|Nereid|Norn|Volva|Seidkona|Sister|Mother|Daughter|Asynja|Enchantress|Undine|Oread|Maenad|Seeress|Muse|Lamia', name):
        b['fl'] |= {'female'}
    if re.search(r'Caelian|Seraph|Harab|Raptor', name):
        b['fl'] |= {'coldres'}
        if re.search(r'Seraph|Harab', name): b['fl'] |= {'flying'}
    if re.search(r'Vanheim|Vanherse|Vanjarl|Huskarl|Hirdman|Einhere|Vaetti', name): b['fl'] |= {'coldres'}
    if re.search(r'Huskarl|Hirdman', name): b['w'] = ['Battle Axe']; b['a'] = ['Ring Shirt', 'Round Shield', 'Horned Helmet']
    if re.search(r'Longdead', name): b['a'] = ['Rusted Shield', 'Rusted Helmet']
    if re.search(r'Longdead Horseman', name): b.update(size=3, ap=18, mapmove=2, hp=14); b['w'] = ['Old Spear']; b['fl'] |= {'mounted'}
    if re.search(r'Longdead Giant|Soulless Giant', name): b.update(size=4, hp=30, str=18); b['w'] = ['Giant Club']
    if re.search(r'Soulless', name): b.update(ap=8, att=8, de=5, hp=13, str=12); b['w'] = ['Corpse Fist']; b['a'] = []
    if re.search(r'Ghoul', name): b['w'] = ['Rotting Claws', 'Bite']; b['fl'] -= {'noheal'}
    if re.search(r'Mummy', name): b.update(hp=25, prot=5, str=14); b['w'] = ['Grave Touch']; b['a'] = ['Grave Wrappings']
    if re.search(r'Giant Mummy', name): b.update(size=4, hp=45)
    if re.search(r'Wolf|Hound', name): b.update(hp=12, str=11, att=11, de=10); b['w'] = ['Wolf Bite']
    if re.search(r'Bear', name): b.update(size=3, hp=28, str=16); b['w'] = ['Bear Claws', 'Bite']
    if re.search(r'Lion', name) and R == 'beast': b.update(size=3, hp=24, str=16); b['w'] = ['Lion Claws', 'Lion Maw']
    if re.search(r'Boar|Pig', name): b.update(size=3, hp=22, str=15); b['w'] = ['Boar Tusks']; b['fl'] |= {'trample'}
    if re.search(r'Elephant|Mammoth|Behemoth|Mastodon|Rhino', name) and R in ('beast', 'bigbeast'):
        b.update(size=6 if 'Behemoth' in name else 5, hp=60 if 'Behemoth' not in name else 95, str=24); b['w'] = ['Elephant Tusks' if 'Behemoth' not in name else 'Behemoth Horns', 'Stomp']; b['fl'] |= {'trample'}
    if re.search(r'Gryphon', name): b['fl'] |= {'flying'}; b['w'] = ['Gryphon Claws', 'Gryphon Beak']
    if re.search(r'Spider', name) and R == 'beast': b.update(size=3, hp=20); b['w'] = ['Spider Fangs']
    if re.search(r'Hawk|Eagle|Owl|Roc|Petrel|Bat|Dragonfly', name) and R in ('beast', 'bigbeast'): b['fl'] |= {'flying'}; b['w'] = ['Talons', 'Beak']
    if re.search(r'Kraken', name): b.update(size=6, hp=90, str=24, prot=8); b['w'] = ['Great Tentacle', 'Kraken Beak', 'Grasping Tentacles']
    if re.search(r'Shark', name) and R == 'seabeast': b.update(size=3 if 'Small' in name else 4, hp=18 if 'Small' in name else 30); b['w'] = ['Shark Jaws']
    if re.search(r'Sea Serpent', name): b.update(size=5, hp=55); b['w'] = ['Sea Serpent Bite', 'Lashing Tail']
    if re.search(r'Lobster|Crab', name): b['w'] = ['Lobster Claws']; b['prot'] = 14; b['fl'] |= {'amphibian'}; b['fl'] -= {'aquatic'}
    if re.search(r'Troll', name) and 'Sea Troll' not in name and 'Archer' in name: b['w'] = ['Troll Claws', 'Hurled Rock']
    if re.search(r'Sea Troll|Sea Father', name): b['fl'] |= {'amphibian'}; b['w'] = ['Ogre Club']
    if re.search(r'Cyclops', name): b.update(size=5, hp=45, str=24); b['w'] = ['Giant Hammer']; b['fl'] |= {'mountainsurvival'}
    if re.search(r'Titan', name) and R != 'god': b.update(size=5, hp=55, str=24); b['w'] = ['Titan Sword']
    if re.search(r'Treelord', name): b.update(size=6, hp=70, prot=14, str=22, ap=8, mapmove=1); b['w'] = ['Lashing Branches', 'Root Grasp']; b['fl'] |= {'forestsurvival'}
    if re.search(r'Vine', name): b.update(size=2 if 'Man' in name else 4, hp=14 if 'Man' in name else 30, prot=6); b['w'] = ['Vine Lash', 'Thorny Branch']; b['fl'] |= {'forestsurvival'}; b['fl'] -= {'inanimate'}
    if re.search(r'Dark Vines', name): b.update(size=3, hp=20); b['w'] = ['Sleep Vines', 'Vine Lash']
    if re.search(r'Manikin|Mandragora', name): b.update(size=2, hp=10, prot=3, str=10, ap=12); b['w'] = ['Bark Fist']
    if re.search(r'Dragon|Wyrm', name) and R == 'drake': b.update(size=6, hp=90, prot=18, str=24); b['w'] = ['Dragon Bite', 'Dragon Claw', 'Searing Breath']; b['fl'] |= {'flying'}
    if re.search(r'Drakeling|Whelp|Wyrmling', name): b.update(size=3, hp=20, prot=9, str=13)
    if re.search(r'Wyvern', name): b['fl'] |= {'flying'}; b['w'] = ['Dragon Bite', 'Barbed Stinger']
    if re.search(r'Ice Drake|Frost', name) and R == 'drake': b['w'] = ['Dragon Bite', 'Rime Breath']; b['fl'] |= {'coldres'}; b['fl'] -= {'fireres'}
    if re.search(r'Imp$', name): b.update(size=2, hp=9, prot=3, str=9); b['w'] = ['Imp Claws']; b['fl'] |= {'flying'}
    if re.search(r'Devil', name): b.update(size=3, hp=22); b['w'] = ['Demon Trident']; b['fl'] |= {'flying'}
    if re.search(r'Horror', name) and 'Lesser' in name: b.update(size=4, hp=35, prot=6)
    if re.search(r'Blood Slave', name): b.update(hp=8, att=6, de=6, mor=5, mr=5, gcost=0, rcost=0); b['w'] = ['Fist']; b['a'] = []
    if R == 'militia' and re.search(r'^Slave$', name): b.update(hp=9, att=7, de=7, mor=6, gcost=5); b['w'] = ['Club']; b['a'] = []
    if re.search(r'Standard', name): b['ab'][103] = 10; b['w'] = ['Short Sword']
    if re.search(r'Scout', name): b['ab'].setdefault(108, 20)
    if re.search(r'Machaka|Lion Warrior|Hyena|Baobab', name): b['fl'] |= {'heat'} if False else set()
    if re.search(r'Ghost|Wraith|Spectral|Shade|Shadow|Apparition|Phantom|Spectre|Banshee|Wailing', name): b['fl'] |= {'ethereal'}
    if re.search(r'Mechanical|Clockwork|Iron|Brass|Bronze', name) and R == 'construct': b['w'] = ['Clockwork Blade' if 'Man' in name or 'Soldier' in name else 'Clockwork Claw']
    if re.search(r'Golem', name): b.update(size=4, hp=55, prot=18); b['w'] = ['Golem Fist']
    if re.search(r'Gargoyle', name): b.update(size=3, hp=25); b['w'] = ['Gargoyle Claws']; b['fl'] |= {'flying'}
    if re.search(r'Chimera', name): b.update(size=4, hp=40); b['w'] = ['Chimera Heads', 'Searing Breath']
    if re.search(r'Cockatrice', name): b['w'] = ['Cockatrice Peck']; b['fl'] |= {'flying'}
    if re.search(r'Basilisk', name): b['w'] = ['Serpent Bite', 'Basilisk Gaze']
    if re.search(r'Ettin', name) and R != 'hero': b.update(size=5, hp=45, str=21); b['w'] = ['Ettin Clubs']
    if re.search(r'Scorpion', name): b.update(size=4, hp=35, prot=14); b['w'] = ['Scorpion Claws', 'Scorpion Tail']
    if re.search(r'Moose|Elk|Reindeer|Stag', name) and R in ('beast',): b.update(size=3, hp=24, str=15); b['w'] = ['Moose Antlers']
    if re.search(r'Sea Lion', name): b['w'] = ['Sea Lion Maw']
    if re.search(r'Sea Dog', name): b['w'] = ['Sea Dog Bite']
    if re.search(r'Sea Stag', name): b['w'] = ['Sea Stag Antlers']; b.update(size=3, hp=22)
    if re.search(r'Mind Blast|Illithid|Mind Master|Mind Eater|Aboleth', name): b['w'] = ['Mind Lash', 'Dagger'] if R != 'horror' else ['Mind Lash', 'Tentacle Maw']
    if re.search(r'Medusa', name): b['w'] = ['Serpent Locks', 'Short Sword']; b['fl'] |= {'female'}
    if re.search(r'Angel|Seraph|Virtue', name) and R == 'angel': b['w'] = ['Angelic Sword']
    if re.search(r'Standard Bearer', name): b['fl'] -= {'animal'}; b['w'] = ['Short Sword']; b['a'] = ['Ring Shirt', 'Iron Cap']

def ov(**k): return k
OV = {
 # lost limbs: the weapons the limb table names
 91: ov(w=['Hydra Heads', 'Lashing Tail'], size=5, hp=50, prot=8, str=18, mor=14, fl=set(['swampsurvival', 'animal', 'coldblood']), a=[], gcost=0, ab={189: 20}),
 766: ov(w=['Hydra Heads', 'Lashing Tail'], size=5, hp=60, prot=9, str=19, mor=14, fl=set(['swampsurvival', 'animal', 'coldblood']), a=[], gcost=0, ab={189: 20}),
 719: ov(w=['Hydra Heads'], size=5, hp=55, prot=8, str=19, mor=14, fl=set(['swampsurvival', 'animal', 'coldblood']), a=[], gcost=180, rcost=0, ab={189: 15}),
 767: ov(w=['Hydra Heads', 'Bite'], size=5, hp=45, prot=8, str=17, fl=set(['animal', 'coldblood']), a=[], gcost=0),
 462: ov(w=['Scorpion Claws', 'Barbed Stinger'], size=4, hp=40, prot=14, str=17, a=[], fl=set(['animal', 'wastesurvival']), gcost=0),
 521: ov(w=['Grasping Tentacles', 'Kraken Beak'], size=5, hp=55, prot=8, str=20, a=[], fl=set(['aquatic', 'animal']), gcost=0),
 608: ov(w=['Hooked Beak', 'Talons'], size=4, hp=35, prot=6, str=17, a=[], fl=set(['animal', 'flying']), gcost=0),
 652: ov(w=['Draining Tentacle', 'Void Grasp', 'Abyssal Bite'], size=6, hp=120, prot=12, str=25, mr=20, a=[], fl=set(['amphibian', 'neednoteat', 'poisonres', 'coldres'])),
 655: ov(w=['Crushing Pincers', 'Scorpion Tail'], size=6, hp=100, prot=20, str=24, a=[], fl=set(['wastesurvival', 'poisonres'])),
 973: ov(w=['Great Tentacle', 'Abyssal Bite'], size=5, hp=60, prot=10, str=20, a=[], fl=set(['amphibian', 'neednoteat']), gcost=0),
 138: ov(w=['Serpent Locks', 'Sceptre Strike'], a=['Silk Robe'], hp=40, size=4, fl=set(['female', 'coldblood', 'swampsurvival']), ab={183: 8}),
 621: ov(w=['Lashing Branches', 'Root Grasp']), 980: ov(w=['Lashing Branches', 'Root Grasp']), 981: ov(w=['Lashing Branches'], hp=45),
 438: ov(fl=set(['aquatic', 'animal'])),
 326: ov(gcost=0, rcost=0, fl=set()),
 2: ov(gcost=25, rcost=5), 295: ov(gcost=30, rcost=5), 668: ov(gcost=25, rcost=5), 689: ov(gcost=25, rcost=5), 860: ov(gcost=25, rcost=5),
 193: ov(w=['Corpse Fist'], a=[], fl=set(['undead', 'neednoteat', 'poisonres', 'coldres', 'noheal']), mor=50, hp=12, gcost=0, rcost=0),
 759: ov(fl=set(['aquatic', 'demon', 'neednoteat', 'poisonres', 'coldres'])),
 961: ov(fl=set(['aquatic', 'immortal', 'heal'])),
 816: ov(fl=set(['aquatic', 'animal']), gcost=0), 815: ov(fl=set(['aquatic', 'animal']), gcost=0),
 307: ov(lead='goodleader'), 308: ov(lead='goodleader'), 651: ov(lead='expertleader'),
 446: ov(role='demonlord'),
 297: ov(fl=set(['illusion', 'neednoteat', 'poisonres'])), 298: ov(fl=set(['illusion', 'neednoteat', 'poisonres', 'animal']), w=['Wolf Bite'], a=[]),
 695: ov(fl=set(['illusion', 'neednoteat', 'poisonres', 'animal']), w=['Gore', 'Stomp'], a=[], size=4, hp=1),
 696: ov(fl=set(['illusion', 'neednoteat', 'poisonres', 'mounted']), w=['Heavy Lance', 'Spectral Blade'], size=3, hp=1),
 # start-army and recruit commanders of the nations
 992: ov(lead='goodleader', gcost=75), 119: ov(lead='expertleader', gcost=110), 441: ov(lead='goodleader', gcost=90),
 683: ov(lead='goodleader', gcost=80), 54: ov(lead='goodleader', gcost=70), 115: ov(lead='goodleader', gcost=70),
 1016: ov(lead='goodleader', gcost=75), 163: ov(lead='goodleader', gcost=70), 46: ov(lead='goodleader', gcost=85),
 418: ov(lead='expertleader', gcost=110), 671: ov(lead='goodleader', gcost=70), 232: ov(lead='goodleader', gcost=95),
 699: ov(lead='goodleader', gcost=110), 231: ov(gcost=130), 263: ov(lead='goodleader', gcost=85), 437: ov(lead='goodleader', gcost=120),
 445: ov(lead='goodleader', gcost=160, w=['Mind Lash', 'Mind Blast']), 730: ov(lead='expertleader', gcost=90),
 927: ov(lead='goodleader', gcost=75), 930: ov(lead='expertleader', gcost=100), 881: ov(lead='goodleader', gcost=70),
 896: ov(lead='goodleader', gcost=90, role='cmdr'), 260: ov(gcost=140), 678: ov(gcost=110),

 56: ov(role='scout'), 786: ov(role='scout'), 430: ov(fl=set(['flying', 'female', 'stealthy']), lead='noleader', ab={108: 25}, gcost=30),
 281: ov(w=['Quarterstaff'], a=['Fur Cloak'], lead='poorleader', gcost=90), 728: ov(gcost=95),
}
for _n in [375, 296, 151, 74, 937, 1081, 254, 761, 745, 697, 144, 283, 1011, 735, 795, 898, 1053, 83, 986]:
    OV.setdefault(_n, {})['fl+'] = 'holy'
