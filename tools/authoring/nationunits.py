# Authoring script: gives the recruitables of the eighteen nations their own
# statistics and gear, then moves their gold cost with their strength (the
# content report's figure), keeping each row's old premium for its role.
# Usage: python3 nationunits.py data/monsters.txt   (rewrites the file; one pass
# over the archetype draft: costs move from the old figures, so a second run moves them again)
# Row format: "hp str att def prec mor mr ap | weapons | armours | flags to add"; '.' keeps.
import re, sys, os
SRC = sys.argv[1]
D = os.path.dirname(SRC)
S = {
 # Abysia: huge, hot, hard to kill, slow to pay for
 81: "17 13 10 9 . 12 . 11 | Battle Axe | Iron Scale, Round Shield, Iron Cap",
 82: "17 13 10 10 . 12 . 11 | Glaive | Iron Scale, Iron Cap",
 984: "15 12 10 11 . 11 . 12 | Hatchet | Boiled Leather Coat, Hide Shield, Felt Cap",
 985: "15 12 11 10 . 11 . 12 | Hand Axe, Javelin | Boiled Leather Coat, Felt Cap",
 987: "19 15 11 9 . 13 12 10 | Maul | Black Iron Plate, Full Helmet",
 84: "15 12 9 9 11 11 . 11 | Hatchet, Sling | Boiled Leather Coat",
 988: "15 12 9 10 12 11 . 12 | Axe, Throwing Axe | Hide Shirt, Felt Cap",
 83: "19 14 12 11 . 15 12 11 | Glaive | Sacred Mail, Crested Helmet",
 986: "21 15 13 11 . 16 13 11 | Executioner Axe | Black Iron Plate, Lead Shield, Iron Mask",
 992: "19 15 12 11 . 14 12 11 | Battle Axe | Iron Scale, Lead Shield, Iron Mask",
 # Atlantis: deep folk, tough skins, coral gear
 110: "11 10 10 10 . 10 . 12 | Coral Spear | Shell Coat, Coral Shield",
 111: "11 10 10 11 . 10 . 12 | Trident, Net | Shell Coat, Coral Shield, Shell Helmet",
 107: "12 11 11 10 . 11 . 12 | Coral Blade | Coral Plates, Coral Shield",
 108: "13 12 11 11 . 12 11 11 | Coral Spear | Coral Plates, Sea Shield, Coral Helmet",
 375: "13 12 12 12 . 14 12 11 | Coral Blade | Coral Plates, Sea Shield, Deep Helmet",
 441: "13 11 12 12 . 12 13 12 | Trident | Coral Plates, Coral Helmet",
 # Pythium: drilled legions, shields and javelins
 684: "10 10 10 10 11 10 . 13 | Short Sword, Javelin | Linen Cuirass, Round Shield, Felt Cap",
 686: "11 11 11 11 . 11 . 12 | Short Sword, Heavy Javelin | Chain Mail Hauberk, Scutum, Bronze Helmet",
 685: "12 11 11 12 . 12 . 12 | Short Sword, Heavy Javelin | Lamellar Coat, Scutum, Bronze Helmet",
 687: "13 12 12 12 . 13 11 11 | Long Spear | Mail and Plate, Scutum, Crested Helmet",
 688: "12 11 11 11 . 11 . 20 | Lance, Cavalry Sword, Horse Kick | Scale Coat, Round Shield, Bronze Helmet",
 764: "10 10 9 9 12 10 . 12 | Short Sword, Composite Bow | Linen Cuirass, Bronze Helmet",
 763: "14 13 13 12 . 14 11 18 | Heavy Lance, Cavalry Sword, Horse Kick | Cataphract Mail, Kite Shield, Plumed Helm",
 689: "10 10 10 10 . 15 . 12 | Short Sword | Lamellar Coat, Bronze Helmet",
 296: "13 12 13 12 . 15 12 12 | Broad Sword, Heavy Javelin | Mail and Plate, Scutum, Plumed Helm",
 683: "13 12 13 12 . 13 11 12 | Short Sword | Mail and Plate, Scutum, Crested Helmet",
 # Man: bows and forest wardens, few heavy troops
 61: "10 10 10 10 . 10 . 12 | Spear | Boiled Leather Coat, Round Shield, Iron Cap",
 53: "11 11 11 9 . 11 . 12 | Battle Axe | Chain Mail Hauberk, Iron Cap",
 59: "10 10 9 9 13 10 . 12 | Short Sword, Long Bow | Padded Gambeson, Felt Cap",
 57: "11 11 11 11 . 12 . 12 | Broad Sword | Plated Hauberk, Kite Shield, Barbute",
 62: "10 10 10 12 11 10 . 13 | Short Sword, Short Bow | Studded Leather, Wolf Hood | stealthy forestsurvival",
 69: "10 10 8 8 9 9 . 12 | Pitchfork | Padded Gambeson",
 67: "14 13 13 12 . 14 11 18 | Heavy Lance, Broad Sword, Horse Kick | Full Plate, Kite Shield, Great Helm",
 151: "13 12 13 13 . 14 13 13 | Summer Blade | Weightless Mail, Kite Shield, Gilded Helmet",
 54: "12 11 12 12 . 13 11 12 | Broad Sword | Plated Hauberk, Kite Shield, Barbute",
 # Ulm: heavy steel, pikes and crossbows, no shields to speak of
 73: "11 11 10 10 . 11 . 12 | Broad Sword | Plated Hauberk, Kite Shield, Full Helmet",
 75: "11 11 10 9 . 11 . 12 | War Hammer | Plated Hauberk, Tower Shield, Full Helmet",
 1013: "11 11 10 9 . 11 . 12 | Pike | Plated Hauberk, Full Helmet",
 1014: "11 11 10 9 . 11 . 12 | Halberd | Plated Hauberk, Full Helmet",
 1015: "11 11 10 10 . 11 . 12 | Morning Star | Plated Hauberk, Kite Shield, Full Helmet",
 76: "11 11 9 9 10 11 . 12 | Short Sword, Arbalest | Chain Mail Hauberk, Full Helmet",
 77: "12 12 11 10 . 12 . 11 | Mighty Halberd | Full Plate, Full Helmet",
 113: "12 12 11 10 . 12 . 11 | Maul | Full Plate, Full Helmet",
 78: "14 13 13 12 . 14 11 16 | Heavy Lance, Broad Sword, Horse Kick | Full Plate, Kite Shield, Great Helm",
 74: "15 14 14 12 . 16 12 16 | Heavy Lance, Black Steel Blade, Horse Kick | Black Iron Plate, Black Steel Shield, Black Steel Helm",
 115: "12 12 12 12 . 13 11 12 | Broad Sword | Full Plate, Kite Shield, Full Helmet",
 1016: "12 12 12 12 . 13 11 12 | Halberd | Full Plate, Full Helmet",
 116: "14 13 13 12 . 14 12 11 | Black Steel Axe | Black Iron Plate, Black Steel Helm",
 # C'tis: cold-blooded, scaled hides, slaves and temple guards
 168: "10 10 8 8 8 8 . 12 | Spear | Quilted Jerkin, Wicker Shield",
 167: "11 10 10 11 . 10 . 12 | Spear, Javelin | Linen Cuirass, Round Shield",
 166: "12 11 11 11 . 12 . 12 | Khopesh | Bronze Scale Coat, Bronze Shield, Bronze Helmet",
 171: "10 10 9 9 . 8 . 12 | Club | Quilted Jerkin, Wicker Shield",
 165: "13 12 11 10 . 11 . 12 | Spear, Lizard Claws | Linen Cuirass, Round Shield | coldblood",
 164: "14 12 11 11 . 12 . 12 | Khopesh, Lizard Claws | Bronze Scale Coat, Bronze Shield, Bronze Helmet",
 162: "12 11 9 9 12 10 . 12 | Dagger, Short Bow | Linen Cuirass",
 937: "14 12 12 12 . 15 13 12 | Khopesh | Golden Scale, Bronze Shield, Crested Helmet",
 163: "13 11 12 12 . 13 11 12 | Khopesh | Bronze Scale Coat, Bronze Shield, Bronze Helmet",
 # Arcoscephale: bronze phalanx, good morale, fine cavalry
 199: "10 10 10 10 . 9 . 12 | Spear, Javelin | Linen Cuirass, Wicker Shield",
 201: "10 10 10 11 . 10 . 13 | Short Sword, Javelin | Linen Cuirass, Round Shield",
 14: "11 11 11 12 . 13 . 12 | Bronze Spear | Bronze Cuirass, Hoplon, Bronze Helmet",
 1070: "12 11 12 12 . 14 . 12 | Bronze Spear, Kopis | Bronze Cuirass, Hoplon, Crested Helmet",
 1071: "11 11 10 10 . 13 . 12 | Pike | Linen Cuirass, Bronze Shield, Bronze Helmet",
 16: "10 10 9 9 12 10 . 12 | Kopis, Short Bow | Linen Cuirass, Bronze Helmet",
 1072: "13 12 12 11 . 13 . 18 | Lance, Kopis, Horse Kick | Cataphract Mail, Bronze Helmet",
 1074: "13 12 13 12 . 15 11 12 | Bronze Spear, Kopis | Bronze Scale Coat, Hoplon, Crested Helmet",
 1081: "14 13 13 12 . 16 13 12 | Maze Axe | Marble Plate, Hoplon, Marble Helm",
 15: "12 11 12 12 . 14 11 12 | Kopis | Bronze Cuirass, Hoplon, Crested Helmet",
 # Caelum: light, winged, cold; few wear iron
 130: "10 10 10 11 . 10 . 12 | Spear | Lamellar Coat, Round Shield | flying",
 129: "11 11 11 10 . 11 . 12 | Glaive | Lamellar Coat, Conical Helmet | flying",
 128: "10 10 9 10 12 10 . 12 | Dagger, Composite Bow | Feather Cloak, Conical Helmet | flying",
 131: "11 11 11 11 . 12 11 12 | Ice Lance | Ice Plate, Ice Shield, Conical Helmet",
 132: "20 13 11 10 . 12 . 14 | Lance, Mammoth Tusks | Lamellar Coat, Conical Helmet | trample",
 251: "13 12 11 12 . 12 . 22 | Spear, Raptor Claws | Lamellar Coat, Round Shield, Conical Helmet",
 254: "13 12 12 13 . 15 13 14 | Ice Lance | Crystal Mail, Ice Shield, Crystal Helm",
 # Rirar: legions of the living with dead allies
 662: "10 10 10 10 11 10 . 13 | Short Sword, Javelin | Linen Cuirass, Round Shield, Felt Cap",
 663: "11 11 11 11 . 11 . 12 | Short Sword, Heavy Javelin | Chain Mail Hauberk, Scutum, Bronze Helmet",
 664: "11 11 11 11 . 11 . 12 | Short Sword, Heavy Javelin | Lamellar Coat, Scutum, Iron Cap",
 665: "12 11 11 12 . 12 . 12 | Short Sword, Heavy Javelin | Chain Mail Hauberk, Scutum, Bronze Helmet",
 666: "12 12 12 12 . 13 . 12 | Spear | Mail and Plate, Scutum, Bronze Helmet",
 667: "12 11 11 11 . 11 . 20 | Lance, Cavalry Sword, Horse Kick | Scale Coat, Round Shield, Bronze Helmet",
 668: "10 10 10 10 . 14 . 12 | Short Sword | Chain Mail Hauberk, Iron Cap",
 # Marignon: crossbows and heavy knights under the pyre
 221: "11 11 10 10 . 11 . 12 | Pike | Brigandine, Iron Cap",
 218: "10 10 9 9 10 10 . 12 | Short Sword, Crossbow | Padded Gambeson, Iron Cap",
 219: "10 10 9 9 11 10 . 11 | Short Sword, Arbalest | Brigandine, Pavise, Iron Cap",
 417: "10 10 9 9 10 10 . 12 | Dagger, Crossbow | Scale Coat, Iron Cap",
 1032: "11 11 9 9 11 11 . 11 | Short Sword, Arbalest | Brigandine, Pavise, Barbute",
 220: "14 13 13 12 . 14 11 18 | Heavy Lance, Broad Sword, Horse Kick | Full Plate, Kite Shield, Great Helm",
 1033: "13 12 12 12 . 13 11 18 | Lance, Rapier, Horse Kick | Brigandine, Buckler, Conical Helmet",
 745: "15 14 14 12 . 17 13 18 | Heavy Lance, Holy Mace, Horse Kick | Full Plate, Kite Shield, Great Helm",
 224: "12 11 12 12 . 13 11 12 | Rapier | Brigandine, Buckler, Barbute",
 # Pangaea: beasts of the wood, few armours
 228: "10 10 10 10 . 10 . 13 | Spear, Ram Horns | Hide Shirt, Hide Shield",
 229: "10 10 11 10 . 11 . 13 | Club, Ram Horns | Hide Shirt",
 230: "11 11 11 11 . 12 . 13 | Spear, Ram Horns | Bronze Cuirass, Hoplon, Bronze Helmet",
 706: "10 10 9 10 12 10 . 13 | Dagger, Short Bow, Ram Horns | Hide Shirt",
 233: "18 13 11 11 11 11 . 22 | Spear, Hooves | Boiled Leather Coat, Round Shield",
 234: "17 13 10 10 13 11 . 22 | Dagger, Long Bow, Hooves | Hide Shirt",
 703: "19 14 12 11 . 12 . 22 | Lance, Short Sword, Hooves | Bronze Cuirass, Round Shield, Bronze Helmet",
 235: "34 20 11 9 9 13 12 12 | Great Club, Minotaur Horns | Hide Shirt",
 697: "12 12 12 12 . 14 13 13 | Spear, Ram Horns | Bark Skin Coat, Vine Shield",
 232: "19 14 12 12 11 13 . 22 | Spear, Hooves | Bronze Cuirass, Round Shield, Bronze Helmet",
 # Vanheim: axe and shield, sea raiders
 142: "11 11 11 10 . 12 . 12 | Battle Axe | Ring Shirt, Round Shield, Spangenhelm",
 143: "11 11 11 10 . 12 . 12 | Axe, Throwing Axe | Ring Shirt, Round Shield, Spangenhelm",
 145: "12 12 12 11 . 13 . 12 | Battle Axe | Chain Mail Hauberk, Round Shield, Horned Helmet",
 1085: "12 11 11 11 . 11 . 20 | Mounted Spear, Moose Antlers | Ring Shirt, Round Shield, Spangenhelm",
 144: "13 12 12 12 . 15 12 12 | Battle Axe | Chain Mail Hauberk, Round Shield, Horned Helmet",
 263: "16 14 13 12 . 14 13 13 | Broad Sword | Chain Mail Hauberk, Round Shield, Horned Helmet | stealthy",
 422: "13 12 12 12 . 13 11 12 | Battle Axe | Chain Mail Hauberk, Round Shield, Spangenhelm",
 146: "14 12 12 12 . 14 12 12 | Broad Sword | Chain Mail Hauberk, Round Shield, Horned Helmet",
 # Jotunheim: every soldier a giant
 277: "24 17 9 8 8 11 11 12 | Giant Club | Fur Cloak, Giant Shield",
 278: "27 19 10 9 9 12 12 12 | Jotun Spear | Giant Mail, Giant Shield, Giant Helmet",
 279: "27 19 11 8 9 12 12 12 | Jotun Axe | Giant Mail, Giant Helmet",
 300: "26 18 10 9 11 12 12 12 | Giant Fist, Hurled Rock | Fur Cloak, Giant Helmet",
 787: "29 20 11 10 9 13 12 12 | Jotun Axe | Giant Mail, Giant Shield, Giant Helmet",
 275: "30 21 12 7 9 16 11 13 | Jotun Axe | Bear Pelt",
 283: "32 21 12 10 9 14 13 12 | Jotun Spear | Giant Plate, Giant Shield, Giant Helmet",
 786: "24 17 10 10 10 11 11 12 | Jotun Spear | Fur Cloak",
 274: "30 20 12 10 9 14 13 12 | Jotun Axe | Giant Mail, Giant Shield, Giant Helmet | flags2:goodleader gold+60",
 436: "31 20 13 10 9 15 13 12 | Jotun Spear | Giant Plate, Giant Shield, Giant Helmet | flags2:goodleader gold+65",
 437: "32 21 13 11 9 15 14 12 | Jotun Axe | Giant Plate, Giant Shield, Giant Helmet",
 # D'uruv: thralls under mind masters
 335: "10 10 9 10 . 9 8 12 | Spear | Shell Coat, Turtle Shell Shield",
 336: "11 11 10 11 . 10 8 12 | Trident | Shell Coat, Turtle Shell Shield, Shell Helmet",
 338: "10 10 9 9 . 9 8 12 | Harpoon | Sharkskin Vest",
 337: "16 14 11 10 . 11 9 12 | Shark Tooth Club, Bite | Shell Coat, Shell Helmet",
 339: "15 13 11 9 . 11 9 12 | Harpoon, Bite | Sharkskin Vest",
 1011: "14 13 12 11 . 14 14 12 | Sting of the Deep | Coral Plates, Sea Shield, Deep Helmet",
 # Mictlan: quilted cotton and obsidian
 721: "10 10 10 10 . 10 . 12 | Obsidian Club | Cotton Armour, Feather Shield",
 722: "10 10 10 10 . 10 . 12 | Feathered Spear | Cotton Armour, Feather Shield",
 723: "10 10 10 10 10 10 . 12 | Obsidian Club, Atlatl | Cotton Armour",
 724: "12 11 12 11 . 12 . 13 | Macuahuitl | Cotton Armour, Tiger Pelt",
 725: "11 11 12 12 . 12 . 13 | Feathered Spear, Atlatl | Cotton Armour, Feather Shield, Feather Crown",
 733: "11 11 11 11 . 12 . 12 | Macuahuitl | Cotton Armour, Wicker Shield, Tribal Headdress",
 735: "11 10 13 14 . 15 13 14 | Obsidian Blade, Obsidian Blade | Cotton Armour",
 730: "13 12 13 12 . 13 12 12 | Macuahuitl | Cotton Armour, Feather Shield, Feather Crown",
 # T'ien Ch'i: drilled, lacquered, many bows
 794: "10 10 10 10 . 10 . 12 | Jade Spear | Lamellar Coat, Round Shield, Lacquered Helmet",
 797: "10 10 9 9 12 10 . 12 | Dagger, Composite Bow | Padded Gambeson, Lacquered Helmet",
 790: "10 10 9 9 10 10 . 12 | Short Sword, Crossbow | Lamellar Coat, Lacquered Helmet",
 791: "11 11 10 10 . 11 . 12 | Guan Dao | Lamellar Coat, Lacquered Helmet",
 796: "11 11 12 12 . 13 12 13 | Iron Staff | Padded Gambeson",
 788: "12 11 11 11 11 11 . 20 | Jade Spear, Horse Bow, Horse Kick | Lamellar Coat, Lacquered Helmet",
 789: "14 12 12 11 . 12 . 18 | Guan Dao, Horse Kick | Jade Lamellar, Lacquered Helmet",
 795: "12 12 13 12 . 15 12 12 | Jade Sword | Jade Lamellar, Jade Shield, Jade Helmet",
 792: "12 11 12 12 . 13 11 12 | Jade Sword | Jade Lamellar, Jade Helmet",
 # Machaka: hides and beasts
 878: "10 10 8 8 8 8 . 12 | Assegai | Hide Shield",
 877: "10 10 10 10 . 10 . 12 | Assegai | Hide Shirt, Hide Shield",
 880: "11 11 11 10 . 11 . 12 | Knobkerrie, Assegai | Hide Shirt, Hide Shield",
 879: "10 10 9 9 12 10 . 12 | Knobkerrie, Short Bow | Hide Shirt",
 876: "10 10 10 10 12 11 . 13 | Hunting Spear, Hunting Bow | Hide Shirt | forestsurvival",
 875: "11 11 11 10 . 11 . 12 | Assegai | Chitin Plates, Hide Shield",
 888: "11 11 11 11 . 11 . 13 | Assegai | Hide Shirt, Hide Shield, Wolf Hood",
 882: "12 12 12 11 . 13 . 13 | Assegai | Lion Pelt, Hide Shield, Lion Helm",
 883: "14 12 11 11 . 12 . 18 | Assegai, Spider Fangs | Chitin Plates, Hide Shield | forestsurvival",
 889: "16 13 11 10 . 13 . 16 | Lance, Horned Butt | Hide Shirt, Hide Shield | trample",
 898: "13 12 12 12 . 15 13 12 | Venom Spear | Chitin Plates, Hide Shield, Bone Helmet",
 881: "13 12 12 12 . 13 11 12 | Assegai | Lion Pelt, Hide Shield, Lion Helm",
 # Oceania: mermen and tritons of the reefs
 1065: "10 10 10 10 . 10 . 12 | Spear | Sharkskin Vest, Coral Shield",
 1036: "10 10 10 11 . 10 . 12 | Trident | Shell Coat, Coral Shield",
 1037: "10 10 9 9 11 10 . 12 | Dagger, Coral Darts | Sharkskin Vest",
 1066: "10 10 10 10 12 10 . 12 | Harpoon, Thrown Trident | Sharkskin Vest",
 577: "13 12 11 11 . 12 . 12 | Trident | Shell Coat, Sea Shield, Shell Helmet",
 1041: "12 11 11 12 . 12 . 12 | Coral Spear | Coral Plates, Coral Shield, Coral Helmet",
 1054: "11 10 10 12 . 10 . 22 | Coral Spear, Horse Kick | Sharkskin Vest, Coral Shield",
 1059: "13 11 11 11 . 12 . 20 | Trident, Horse Kick | Shell Coat, Sea Shield, Shell Helmet",
 1060: "15 14 13 12 . 14 11 18 | Storm Trident, Horse Kick | Coral Plates, Sea Shield, Deep Helmet",
 1040: "14 13 12 12 . 13 11 18 | Coral Spear, Coral Blade, Horse Kick | Coral Plates, Sea Shield, Coral Helmet",
 1053: "13 12 12 13 . 15 13 12 | Coral Blade | Coral Plates, Sea Shield, Coral Helmet",
 1067: "12 11 12 12 . 13 11 12 | Trident | Shell Coat, Sea Shield, Shell Helmet",
 1052: "14 13 13 12 . 14 12 12 | Storm Trident | Coral Plates, Coral Helmet",
}
# Summoned beings the rules reach; "key=value" in the last part sets any other field.
SUMMON = {
 227: "18 12 12 10 . 12 12 14 | Dragon Bite, Dragon Claw, Searing Breath | | prot=8 size=3",
 553: "16 11 13 14 . 50 17 14 | Star Spear | Spectral Mail | prot=2 ethereal",
 564: "34 19 11 8 . 13 9 12 | Ogre Club, Troll Claws | Troll Hide | prot=6",
 518: "32 19 11 8 . 13 9 12 | Troll Claws, Bite | Troll Hide | prot=6",
 519: "46 21 13 10 . 16 12 12 | Giant Hammer, Troll Claws | Troll Hide, Giant Helmet | prot=8 flags2:goodleader",
 303: "8 8 12 13 . 10 12 16 | Imp Claws | | prot=2",
 848: "15 13 14 13 . 15 15 20 | Heavy Lance, Summer Blade, Horse Kick | Weightless Mail, Kite Shield, Gilded Helmet | size=3",
 580: "20 15 14 13 . 16 16 12 | Storm Trident | Coral Plates, Sea Shield, Coral Helmet | prot=2 flags2:expertleader",
 301: "24 15 14 14 . 18 18 14 | Star Spear | Crystal Mail, Crystal Helm | flying flags2:magicbeing flags2:expertleader prot=4",
 849: "16 11 11 13 . 14 18 14 | Moon Blade | Weightless Mail | flying",
 304: "26 16 13 12 . 14 14 14 | Demon Trident, Imp Claws | | prot=9",
 523: "44 20 13 9 . 15 13 14 | Dragon Bite, Searing Breath, Lashing Tail | | prot=15",
 88: "24 15 14 13 . 15 13 14 | Hellfire Claw, Horned Butt | | prot=7",
 729: "22 14 15 14 . 14 12 16 | Hellfire Claw, Spine Volley | | prot=10",
 982: "48 20 13 8 . 50 14 10 | Clockwork Claw, Iron Tusks | | prot=18 size=4",
 578: "34 18 10 8 . 14 8 10 | Bog Grip, Crush | | prot=5 size=4",
 259: "14 12 12 11 . 50 13 12 | Grave Scythe | Ancient Cuirass, Rusted Helmet | undead neednoteat poisonres coldres",
 213: "18 13 12 11 . 13 12 14 | Burning Touch, Bite | | prot=6 size=2 fireres heat",
 517: "10 9 13 13 5 10 6 22 | Talons, Beak | | prot=1 size=1",
 368: "26 16 13 12 5 13 8 20 | Gryphon Claws, Gryphon Beak | | prot=5 size=3",
 1064: "18 13 12 12 5 11 6 18 | Sea Dog Bite | | prot=4 size=2",
 1058: "26 16 11 11 5 11 6 18 | Horned Butt, Hooves | | prot=5 size=3",
 816: "22 15 12 10 5 12 5 18 | Shark Jaws | | prot=5 size=3",
 438: "110 26 12 6 5 16 10 12 | Great Tentacle, Kraken Beak, Grasping Tentacles | | prot=10",
 565: "60 20 12 9 5 14 9 14 | Sea Serpent Bite, Lashing Tail | | prot=10",
 542: "28 17 11 10 . 50 14 12 | Gargoyle Claws | | prot=16",
 561: "9 9 10 12 10 11 14 12 | Warpick | Bark Skin Coat | size=1 mountainsurvival stealthy",
 471: "70 22 11 6 . 50 18 8 | Golem Fist | | prot=20 size=5",
 474: "36 18 10 6 . 50 14 8 | Statue Fist | | prot=15",
 475: "50 24 10 5 . 50 14 8 | Monolith Crush | | prot=18 size=5",
 532: "22 15 11 10 . 50 12 10 | Clockwork Blade | Clockwork Plate | prot=4 size=2",
 543: "20 15 15 14 . 18 17 18 | Angelic Sword | Crystal Mail, Crystal Helm",
 768: "30 12 8 12 . 50 18 12 | Watcher Gaze, Tentacle Maw | | prot=6 size=3",
 198: "14 13 10 8 . 50 8 12 | Rotting Claws, Bite | | prot=2",
 676: "14 8 12 14 . 50 16 16 | Ghost Touch | |",
 528: "6 5 12 14 . 50 14 18 | Burning Touch | | size=1",
 675: "16 9 13 14 . 50 17 16 | Shadow Blade | |",
 534: "40 20 10 6 . 50 8 10 | Corpse Fist | | prot=6 size=4",
 315: "38 20 9 5 . 50 5 10 | Corpse Fist | | prot=4",
 189: "14 11 10 9 . 50 6 16 | Old Spear, Nightmare Hooves | Rotting Mail, Rusted Helmet",
 533: "18 14 13 11 . 50 14 12 | Wraith Blade | Rotting Mail, Rusted Helmet",
 442: "16 12 13 13 . 50 14 18 | Ethereal Claw, Bite | | prot=2",
 566: "14 8 11 14 . 50 16 14 | Chill Grip, Wail | |",
 694: "32 18 12 10 5 13 6 14 | Bear Claws, Bite | | prot=4 size=3",
 549: "20 15 11 10 5 14 6 16 | Boar Tusks | | prot=4 size=2",
 628: "26 17 13 11 5 13 6 18 | Lion Claws, Lion Maw | | prot=3 size=3",
 782: "24 15 12 10 5 12 6 16 | Spider Fangs, Insect Mandibles | | prot=8 size=3 forestsurvival",
 1084: "28 16 11 10 5 11 6 16 | Moose Antlers, Hooves | | prot=4 size=3 forestsurvival",
 361: "16 14 10 7 . 50 10 10 | Vine Lash, Thorny Branch | Bark Skin Coat | prot=2",
 362: "36 20 10 6 . 50 10 10 | Thorny Branch, Root Grasp | Bark Skin Coat | prot=3",
 313: "8 8 10 8 . 50 8 12 | Bark Fist | | prot=3 size=1",
 314: "10 10 10 8 . 50 10 12 | Bark Fist, Sleep Vines | | prot=4",
 463: "24 16 12 11 5 15 10 18 | Boar Tusks | | prot=5 size=3",
 520: "30 16 12 10 5 13 9 16 | Dragon Bite, Barbed Stinger | | prot=9 size=3",
 591: "8 8 12 14 5 10 5 24 | Dragonfly Mandibles | | prot=2 size=1",
 511: "16 13 12 11 5 12 7 18 | Wolf Bite, Claw | | prot=3 coldres",
 419: "70 26 11 8 5 14 7 14 | Mammoth Tusks, Stomp | | prot=6",
 394: "20 13 12 12 . 12 15 14 | Serpent Bite, Constrict | | prot=5",
 369: "24 16 12 11 5 14 12 22 | Nightmare Hooves, Bite | | prot=4 size=3 ethereal",
 399: "22 16 14 11 5 14 10 16 | Wolf Bite, Claw | | prot=5 heal",
 87: "28 18 13 12 . 14 12 12 | Hellfire Claw, Halberd | | prot=7",
 924: "24 16 10 7 . 50 12 12 | Iron Tusks | | prot=17",
 636: "30 16 11 8 5 14 12 10 | Basilisk Gaze, Serpent Bite | | prot=12 size=3",
 487: "48 20 13 9 5 15 12 16 | Chimera Heads, Searing Breath | | prot=8",
 150: "64 25 10 7 5 13 6 14 | Elephant Tusks, Stomp | | prot=7",
 522: "46 20 12 8 . 15 13 12 | Dragon Bite, Lashing Tail | | prot=18",
 579: "42 19 13 9 . 15 13 14 | Dragon Bite, Rime Breath | | prot=15",
 316: "36 21 10 7 . 50 8 10 | Giant Club | Rotting Mail, Rusted Helmet",
 490: "30 17 14 13 . 16 16 18 | Scimitar, Fire Bolt | | prot=4 size=3 fireres flying",
 179: "20 10 10 10 . 50 19 12 | Grave Scythe | Grave Wrappings, Skull Mask",
 185: "24 16 14 12 . 50 16 12 | Bane Blade | Ancient Cuirass, Rusted Helmet",
 692: "16 11 10 10 . 50 16 12 | Skull Rod | Grave Wrappings",
 691: "16 11 10 10 . 50 17 12 | Skull Rod | Grave Wrappings, Mitre",
 690: "26 16 14 12 . 50 16 12 | Grave Scythe | Ancient Cuirass, Gilded Helmet",
 182: "30 18 15 13 . 50 17 14 | Wraith Blade | Ancient Cuirass, Rusted Helmet",
 188: "28 17 14 12 . 50 16 12 | Grave Scythe | Ancient Cuirass, Gilded Helmet",
 1022: "22 16 13 11 . 50 12 18 | Grave Scythe, Nightmare Hooves | Rotting Mail, Rusted Helmet | mounted size=3",
 306: "64 22 17 15 14 30 18 16 | Hellfire Claw, Demon Whip | | prot=14",
 269: "110 28 13 8 10 18 16 14 | Wyrm Jaws, Searing Breath, Lashing Tail | | prot=18",
 531: "100 26 12 6 10 50 18 10 | Dragon Bite, Dragon Claw, Searing Breath | | prot=22",
 217: "10 10 11 8 . 16 10 12 | Flail | Robe",
 423: "14 12 11 10 . 11 . 12 | Spear, Lizard Claws | Shell Coat, Round Shield | coldblood swampsurvival",
 541: "30 19 11 9 9 12 13 12 | Giant Club | Fur Cloak, Giant Helmet | stealthy",
 1008: "11 11 11 9 . 16 10 12 | Harpoon | Sharkskin Vest",
 210: "26 15 11 12 5 12 6 12 | Lobster Claws | | prot=16 size=3",
 307: "35 20 16 14 . 50 18 16 | Horror Claws, Horror Maw | | prot=6",
}
S.update(SUMMON)  # an empty armour part of a summoned being means none
# Casters of each nation in its own dress: (mage weapon, mage armour, priest weapon, priest armour)
CASTER = {
 0: ('Iron Staff', 'Robe, Iron Mask', 'Mace', 'Priestly Vestments, Iron Cap'),
 1: ('Trident', 'Shell Coat', 'Coral Blade', 'Priestly Vestments, Shell Helmet'),
 2: ('Quarterstaff', 'Silk Robe', 'Mace', 'Priestly Vestments, Bronze Helmet'),
 3: ('Quarterstaff', 'Robe, Wolf Hood', 'Cudgel', 'Robe'),
 4: ('War Hammer', 'Chain Mail Hauberk, Iron Cap', 'Mace', 'Scale Coat, Iron Cap'),
 5: ('Serpent Staff', 'Linen Cuirass', 'Khopesh', 'Priestly Vestments, Mitre'),
 6: ('Quarterstaff', 'Silk Robe', 'Bronze Sword', 'Priestly Vestments'),
 7: ('Ice Blade', 'Feather Cloak, Ice Crown', 'Mace', 'Feather Cloak'),
 8: ('Skull Rod', 'Mage Robe', 'Mace', 'Priestly Vestments, Bronze Helmet'),
 9: ('Quarterstaff', 'Mage Robe', 'Mace', 'Priestly Vestments, Iron Cap'),
 10: ('Thorn Staff Strike', 'Bark Skin Coat', 'Crook', 'Hide Shirt'),
 11: ('Quarterstaff', 'Fur Cloak', 'Axe', 'Ring Shirt, Spangenhelm'),
 12: ('Frozen Staff', 'Fur Cloak', 'Giant Club', 'Fur Cloak, Giant Helmet'),
 13: ('Mind Lash, Dagger', 'Mage Robe, Deep Helmet', 'Sting of the Deep', 'Sharkskin Vest'),
 14: ('Sacrificial Knife', 'Feather Cloak, Feather Crown', 'Obsidian Blade', 'Cotton Armour, Feather Crown'),
 15: ('Jade Staff', 'Silk Robe', 'Nine-ringed Staff', 'Robe'),
 16: ('Knobkerrie', 'Lion Pelt', 'Assegai', 'Hide Shirt, Tribal Headdress'),
 17: ('Trident', 'Sharkskin Vest', 'Coral Blade', 'Priestly Vestments, Coral Helmet'),
}
def nationlists(path):
    out = {}; cur = None
    for line in open(path):
        m = re.match(r'nation (\d+)', line)
        if m: cur = int(m.group(1)); continue
        t = line.split(None, 1)
        if cur is not None and cur < 18 and t and t[0] == 'commanders':
            for x in t[1].split(','):
                if x.strip().isdigit(): out.setdefault(int(x), cur)
    return out
PATHS = {}; _cur = {}
for line in open(os.path.join(D, 'magicskills.txt')):
    t = line.split()
    if line.startswith('magicskill'): _cur = {}
    elif len(t) == 2 and t[0] in ('mnr', 'path'): _cur[t[0]] = int(t[1])
    if 'mnr' in _cur and 'path' in _cur: PATHS.setdefault(_cur['mnr'], set()).add(_cur['path']); _cur = {}
for m, n in nationlists(os.path.join(D, 'nations.txt')).items():
    if m in S or m not in PATHS: continue
    mw, ma, pw, pa = CASTER[n]
    if PATHS[m] - {8, 9, 54}: S[m] = ". . . . . . . . | %s | %s | only=Quarterstaff" % (mw, ma)
    else: S[m] = ". . . . . . . . | %s | %s | only=Mace" % (pw, pa)
KEYS = ['hp', 'str', 'att', 'def', 'prec', 'mor', 'mr', 'ap']

def rd(path, kind):
    d = {}; cur = None
    for line in open(path):
        m = re.match(kind + r' (\d+) (.*)', line)
        if m: cur = m.group(2).strip(); d[cur] = {}; continue
        s = line.split(None, 1)
        if cur and s and line[0] == ' ': d[cur][s[0]] = s[1].strip() if len(s) > 1 else ''
    return d
WPN = rd(os.path.join(D, 'weapons.txt'), 'weapon'); ARM = rd(os.path.join(D, 'armors.txt'), 'armor')
def iv(d, k, x=0):
    try: return int(d.get(k, x))
    except ValueError: return x

def strength(f):  # as content_strength
    g = lambda k, x: iv(f, k, x)
    ws = [w.strip() for w in f.get('weapon', '').split(',') if w.strip()]
    ars = [a.strip() for a in f.get('armor', '').split(',') if a.strip()]
    prot = g('prot', 0) + sum(iv(ARM[a], 'prot') for a in ars)
    adef = sum(iv(ARM[a], 'def') for a in ars)
    mel = g('str', 10) // 2; mis = -1
    for w in ws:
        W = WPN[w]; fl = W.get('flags', '')
        strf = 'str' in fl.split() or (fl[:1].isdigit() and int(fl.split()[0], 0) & 1)
        dmg = iv(W, 'dmg') + (g('str', 10) if strf else 0)
        if iv(W, 'range') == 0: mel = max(mel, dmg)
        elif iv(W, 'dmg') > mis: mis = iv(W, 'dmg')
    s = g('hp', 10) + 2 * prot + 2 * (g('att', 10) - 10) + 2 * (g('def', 10) + adef - 10) + mel + (g('mor', 10) - 10)
    if mis >= 0: s += mis + g('prec', 10) - 10
    s += int((g('ap', 12) - 12) / 2)
    return max(1, s)

# read the monster blocks keeping every line
blocks = []; cur = None
for line in open(SRC):
    m = re.match(r'monster (\d+)', line)
    if m: cur = [int(m.group(1)), [line]]; blocks.append(cur); continue
    if cur is None: blocks.append([None, [line]]); continue
    cur[1].append(line)

def fields(lines):
    f = {}
    for l in lines[1:]:
        s = l.split(None, 1)
        if s and l[0] == ' ' and s[0] not in ('ability',): f[s[0]] = s[1].strip() if len(s) > 1 else ''
    return f

def setf(lines, k, v):
    for i, l in enumerate(lines):
        s = l.split(None, 1)
        if i and s and l[0] == ' ' and s[0] == k: lines[i] = '  %s %s\n' % (k, v); return
    # new field: before the first blank line at the block's end
    j = len(lines)
    while j > 1 and not lines[j - 1].strip(): j -= 1
    lines.insert(j, '  %s %s\n' % (k, v))

changed = []
for b in blocks:
    nr, lines = b
    if nr not in S: continue
    spec = [x.strip() for x in S[nr].split('|')]
    old = fields(lines); s0 = strength(old)
    only = [x[5:] for x in (spec[3].split() if len(spec) > 3 else []) if x.startswith('only=')]
    if only and old.get('weapon', '').split(',')[0].strip() != only[0]: continue
    if only: spec[3] = ''
    for k, v in zip(KEYS, spec[0].split()):
        if v != '.': setf(lines, k, v)
    if len(spec) > 1 and spec[1]: setf(lines, 'weapon', spec[1])
    if len(spec) > 2 and spec[2]: setf(lines, 'armor', spec[2])
    elif nr in SUMMON: lines[:] = [l for i, l in enumerate(lines) if not (i and l.split()[:1] == ['armor'])]
    extra = spec[3].split() if len(spec) > 3 else []
    add = [x for x in extra if ':' not in x and '+' not in x and '=' not in x]
    for x in extra:
        if '=' in x: setf(lines, *x.split('=', 1))
    add2 = [x.split(':')[1] for x in extra if x.startswith('flags2:')]
    bonus = sum(int(x.split('+')[1]) for x in extra if x.startswith('gold+'))
    if add:
        fl = set(old.get('flags', '').split()) | set(add)
        setf(lines, 'flags', ' '.join(sorted(fl)))
    if add2:
        setf(lines, 'flags2', ' '.join(sorted(set(old.get('flags2', '').split()) | set(add2))))
    new = fields(lines); s1 = strength(new)
    g0 = iv(old, 'gcost', 10)
    g1 = max(5, round(g0 + 0.33 * (s1 - s0)))
    if 'mounted' in new.get('flags', '').split() and iv(old, 'gcost', 10) < 50: g1 += 6  # a mount is worth more than its figure
    g1 += bonus
    if 'noleader' in new.get('flags2', '').split(): g1 = max(g1, g0)  # scouts and spies are priced for their work
    setf(lines, 'gcost', g1)
    ars = [a.strip() for a in new.get('armor', '').split(',') if a.strip()]
    rc = max(1, sum(iv(ARM[a], 'prot') for a in ars) // 2 + (3 if iv(new, 'size', 2) >= 3 else 0))
    setf(lines, 'rcost', rc)
    changed.append((nr, s0, s1, g0, g1))
open(SRC, 'w').write(''.join(l for b in blocks for l in b[1]))
for c in changed: print('%5d strength %3d -> %3d gold %3d -> %3d' % c, file=sys.stderr)
