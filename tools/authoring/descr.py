# Authoring script: drafts data/descr.txt from the monster rows (their role,
# nation and statistics) plus the hand-written texts below.
# Usage: python3 descr.py data/ > data/descr.txt
#        python3 descr.py --budget data/   (free lines, keys still missing)
# The texts from the line HANDMARK on (item, site, theme, path and screen
# texts, and monster texts written by hand) are carried over from the
# current data/descr.txt as they stand; a drafted monster whose name has a
# key there is left out.
import re, sys, zlib, os
BUDGET = sys.argv[1] == '--budget'
D = sys.argv[2] if BUDGET else sys.argv[1]
HANDMARK = '// Monster types written by hand after the drafting pass.'
FILLTO = 2597

def blocks(path, kind):
    rows = {}; cur = None
    for line in open(os.path.join(D, path)):
        m = re.match(kind + r' (\d+) ?(.*)', line)
        if m:
            cur = int(m.group(1)); rows[cur] = {'name': m.group(2).strip(), 'fl': set(), 'ab': {}, 'w': [], 'a': []}
            continue
        s = line.split(None, 1)
        if cur is None or not s or line[0] not in ' \t': continue
        k = s[0]; v = s[1].strip() if len(s) > 1 else ''
        if k in ('flags', 'flags2'): rows[cur]['fl'] |= set(v.split())
        elif k == 'ability': a, b = v.split()[:2]; rows[cur]['ab'][int(a)] = b
        elif k in ('weapon', 'armor'): rows[cur][k[0]] = [x.strip() for x in v.split(',')]
        elif k in ('units', 'commanders'): rows[cur].setdefault(k, []).extend(x.strip() for x in v.split(','))
        else: rows[cur][k] = v
    return rows

MON = blocks('monsters.txt', 'monster')
WPN = blocks('weapons.txt', 'weapon')
ARM = blocks('armors.txt', 'armor')
NAT = blocks('nations.txt', 'nation')
WBY = {w['name']: w for w in WPN.values()}
ABY = {a['name']: a for a in ARM.values()}
def num(r, k, d):
    try: return int(r.get(k, d))
    except ValueError: return d

# nation of each monster: the first list that holds it
SK = blocks('magicskills.txt', 'magicskill')
PATHS = {}
for x in SK.values():
    try: PATHS.setdefault(int(x.get('mnr', -1)), set()).add(int(x.get('path', -1)))
    except ValueError: pass
HOME = {}
for n in sorted(NAT):
    for x in NAT[n].get('units', []) + NAT[n].get('commanders', []):
        i = int(x) if x.isdigit() else next((k for k, r in MON.items() if r['name'] == x), None)
        if i is not None: HOME.setdefault(i, n)

NATION = {  # how a text names the nation's people, and a touch of colour
 0: ("Abysia", "the ash-skinned folk of Abysia", "born of the burning wastes"),
 1: ("Atlantis", "the deep folk of Atlantis", "raised in the cold halls beneath the sea"),
 2: ("Pythium", "the legions of Pythium", "drilled in the marble barracks of Pythium"),
 3: ("Man", "the kingdom of Man", "from the misty hills and oak woods of Man"),
 4: ("Ulm", "the iron realm of Ulm", "forged in the smoke of the mines of Ulm"),
 5: ("C'tis", "the river cities of C'tis", "hatched in the reed marshes of C'tis"),
 6: ("Arcoscephale", "the city states of Arcoscephale", "schooled in the sunlit agoras of Arcoscephale"),
 7: ("Caelum", "the winged tribes of Caelum", "raised on the frozen spires of Caelum"),
 8: ("Rirar", "the grave legions of Rirar", "sworn to the ancestor cults of Rirar"),
 9: ("Marignon", "the zealous kingdom of Marignon", "hardened by the pyres of Marignon"),
 10: ("Pangaea", "the wild groves of Pangaea", "from the untamed forests of Pangaea"),
 11: ("Vanheim", "the sea raiders of Vanheim", "from the fjords and longhalls of Vanheim"),
 12: ("Jotunheim", "the giants of Jotunheim", "from the glaciers of Jotunheim"),
 13: ("D'uruv", "the sunken dominion of D'uruv", "bred in the lightless trenches of D'uruv"),
 14: ("Mictlan", "the blood temples of Mictlan", "from the jungle pyramids of Mictlan"),
 15: ("T'ien Ch'i", "the celestial court of T'ien Ch'i", "trained under the jade banners of T'ien Ch'i"),
 16: ("Machaka", "the savanna tribes of Machaka", "from the red plains of Machaka"),
 17: ("Oceania", "the reef kingdoms of Oceania", "from the bright coral gardens of Oceania"),
}

PRIEST = r'Priest|Friar|Monk|Censor|Cardinal|Patriarch|Hierophant|Pontifex|Bishop|Acolyte|Mystagogue|Witch Doctor|Communicant|Flamen|Inquisitor|Witch Hunter|Elder$|Guide|Taoist|Piper'
MAGE = r'Mage|Wizard|Warlock|Sorcer|Conjurer|Druid|Shaman|Mystic|Sage|Seer|Illusionist|Necromancer|mancer|Initiate|Adept|Theurg|Witch|Hag|Oracle|Astrologer|Alchemist|Thaumaturg|Crone|Eunuch|Smith|Norn|Volva|Seidkona|Philosopher|Nereid|Dryad|Nymph|Siren|Bard|Caller|Keeper|Enchantress|Undine|Mind'

def role(nr, r):
    f = r['fl']; n = r['name']; ab = r['ab']
    if '242' in map(str, ab) or 242 in ab or 195 in ab: return 'god'
    if 'illusion' in f: return 'illusion'
    if re.search('Elemental', n): return 'elemental'
    if 'undead' in f and 'ethereal' in f: return 'ghost'
    if 'demon' in f: return 'demonlord' if 'expertleader' in f or num(r, 'size', 2) >= 5 else 'demon'
    if 'inanimate' in f: return 'construct'
    if 213 in ab: return 'assassin'
    if 214 in ab: return 'spy'
    if 'stealthy' in f or re.search('Scout|Forester', n): return 'scout'
    ps = PATHS.get(nr, set())
    if 8 in ps and re.search(PRIEST, n): return 'upriest' if 'undead' in f else 'priest'
    if ps - {8, 9, 54}: return 'umage' if 'undead' in f else ('battlemage' if armour(r) >= 15 or 'mounted' in f else 'mage')
    if ps: return 'upriest' if 'undead' in f else 'priest'
    if re.search(PRIEST, n): return 'upriest' if 'undead' in f else 'priest'
    if re.search(MAGE, n) and 'mounted' not in f: return 'umage' if 'undead' in f else 'mage'
    if 'Quarterstaff' in r['w'] or ('poorleader' in f and num(r, 'mr', 10) >= 14): return 'umage' if 'undead' in f else 'mage'
    if 'undead' in f: return 'ucmdr' if ('goodleader' in f or 'expertleader' in f) else 'undead'
    if 'animal' in f: return 'seabeast' if 'aquatic' in f else ('bigbeast' if num(r, 'size', 2) >= 4 else 'beast')
    if 'holy' in f and 'flying' in f and 'magicbeing' in f: return 'angel'
    if 'magicbeing' in f: return 'spirit'
    if 'expertleader' in f and num(r, 'hp', 10) >= 16: return 'hero'
    if 'goodleader' in f or 'expertleader' in f or re.search('Commander|Captain|General|Chief|King|Lord|Jarl|Herse', n): return 'cmdr'
    if 'mounted' in f or re.search('Rider|Horseman|Eques|Cataphract|Lancer', n): return 'knight' if (armour(r) >= 19 or re.search('Knight|Cataphract|Heavy|Crusader', n)) else 'cav'
    if num(r, 'size', 2) >= 4: return 'giant'
    if 'holy' in f: return 'sacred'
    if missile(r): return 'missile'
    if armour(r) >= 16: return 'hinf'
    if num(r, 'att', 10) <= 8: return 'levy'
    return 'inf'

def armour(r):  # natural protection plus body armour and helmet, shields left out
    return num(r, 'prot', 0) + sum(num(ABY.get(a, {}), 'prot', 0) for a in r['a'] if num(ABY.get(a, {}), 'type', 5) != 4)
def missile(r):
    for w in r['w']:
        x = WBY.get(w)
        if x and num(x, 'range', 0) != 0: return w
    return None

PROPER = r"(Ulm|Abysian?|Atlantian?|Pythi(an|um)|Arco|Arcoscephale|Caelian|Caelum|Jotun(heim)?|Mictlan|Machaka|Marignon|Pangaea|Vanheim|Rirar|Oceania|Tuatha|Sidhe|Pan|Niefel|Utgård)$"
def pick(nr, opts):
    return opts[zlib.crc32(('%d' % nr).encode()) % len(opts)]

IDENT = {
 'levy': ["{A} levy of {P}, given a weapon and little else.", "{A} commoner called to arms by {P}.", "Poorly trained and cheaply kept, {a} is raised by {P} in great numbers."],
 'inf': ["{A} foot soldier of {P}.", "The steady line infantry of {P}.", "{A} trained warrior of {P} who holds the battle line."],
 'hinf': ["{A} heavily armoured soldier of {P}.", "Clad in heavy armour, {a} forms the iron core of the armies of {P}.", "{A} veteran of the front rank, {h}."],
 'missile': ["{A} missile troop of {P} who strikes from afar.", "{A} bowman of {P}, best kept behind a shield wall.", "{A} shooter who thins the enemy ranks before the lines meet."],
 'cav': ["{A} swift rider of {P}, good for flanking and pursuit.", "{A} light rider of {P}, quick to strike and quick to leave.", "{A} mounted skirmisher {h}."],
 'knight': ["{A} heavy rider of {P} whose charge breaks lines.", "Armoured from head to hoof, {a} is the hammer of {P}.", "{A} noble horseman {h}, trained for the charge since childhood."],
 'giant': ["{A} towering warrior of {P}.", "Huge and heavy-handed, {a} wades through lesser troops.", "{A} giant {h}, feared for the weight of its blows."],
 'sacred': ["{A} sacred warrior of {P}, blessed by its priests.", "Chosen for faith as much as skill, {a} guards the temples of {P}.", "{A} holy soldier {h} who fights with a zealot's fervour."],
 'cmdr': ["{A} leader of the armies of {P}.", "{A} commander {h}, able to lead troops to war.", "An officer of {P} who knows how to hold soldiers together."],
 'hero': ["{A} hero of great renown who leads by example.", "{A} legendary champion whose deeds are sung in many halls.", "{A} warrior of rare skill and fame, a born leader."],
 'scout': ["{A} scout of {P} who slips unseen through hostile lands.", "{A} pathfinder {h}, light of foot and hard to spot.", "{A} watcher who brings word of enemy armies without being seen."],
 'spy': ["{A} spy of {P} who spreads rumours and learns secrets.", "{A} agent {h} who walks among enemies unseen.", "Unseen and unheard, {a} gathers what the enemy would rather hide."],
 'assassin': ["{A} killer who strikes down enemy leaders in the dark.", "{A} trained murderer of {P}, sent against the commanders of its foes.", "Silent and patient, {a} hunts a single victim at a time."],
 'priest': ["{A} priest of {P} who speaks for its god.", "{A} servant of the temple {h}, able to bless troops and preach the faith.", "{A} holy one of {P}, keeper of rites and prayers."],
 'upriest': ["{A} dead priest still chanting the rites of a dark faith.", "{A} deathless servant of the temple who blesses the undead.", "Dry bones in temple robes, {a} still serves its gods."],
 'mage': ["{A} mage of {P}, learned in the secret arts.", "{A} scholar of magic {h}.", "{A} wielder of sorcery in the service of {P}.", "{A} spellcaster of {P}, frail in battle but mighty in ritual."],
 'battlemage': ["{A} warrior who has mastered spells as well as arms.", "{A} armoured lord who wields sorcery beside the sword."],
 'umage': ["{A} dead sorcerer who keeps its spells beyond the grave.", "{A} deathless caster of dark magic.", "Bound to its withered body by its own arts, {a} still weaves spells."],
 'undead': ["{A} dead warrior raised to fight again.", "{A} walking corpse that obeys the one who raised it.", "Rotting and mindless, {a} marches where it is sent."],
 'ucmdr': ["{A} dead lord who commands the risen.", "{A} deathless captain of the grave.", "{A} fallen ruler whose will outlasted its flesh."],
 'ghost': ["{A} restless spirit of the dead.", "{A} shade of a life long ended, cold and hateful.", "{A} wailing ghost that drifts through walls and weapons alike."],
 'demon': ["{A} fiend from the realms below.", "{A} demon called up by blood and pacts.", "{A} creature of the pit, cruel and hungry for souls."],
 'demonlord': ["{A} great lord of the infernal realms.", "{A} demon prince of dreadful might.", "{A} lord of the abyss whose name is spoken only in whispers."],
 'construct': ["{A} made thing, shaped and given motion by magic.", "{A} construct that knows neither fear nor pain.", "Built rather than born, {a} serves its makers without question."],
 'elemental': ["{A} living mass of its element, called forth by magic.", "{A} spirit of raw elemental force.", "{A} being of pure element; the more power it holds, the larger it grows."],
 'spirit': ["{A} magical being from beyond the mortal world.", "{A} creature of enchantment, half spirit and half flesh.", "{A} being born of magic rather than flesh."],
 'angel': ["{A} winged servant of the heavens.", "{A} messenger of the gods, bright and terrible.", "{A} shining warrior of the celestial hosts."],
 'beast': ["{A} wild beast.", "{A} creature of the wilds, quick and dangerous.", "{A} animal that hunts by instinct and fights when cornered."],
 'bigbeast': ["{A} huge beast that shakes the ground as it moves.", "{A} great creature of the wilds, too strong to be tamed.", "{A} massive animal that crushes anything in its path."],
 'seabeast': ["{A} creature of the deep sea.", "{A} hunter of the waves.", "{A} monster of the ocean that never comes ashore."],
 'illusion': ["{A} phantom of glamour that vanishes at the first true blow.", "An illusion given the look of a warrior."],
 'god': ["{A} form that a rising god may take upon the world.", "A divine shape for a pretender, worshipped by its faithful.", "{A} vessel of godhood, awaiting worship."],
}

NEUTRAL = {
 'levy': ["{A} poorly trained commoner with a weapon and little else.", "{A} levy raised from farms and villages."],
 'inf': ["{A} foot soldier who sells its service to whoever pays.", "{A} trained soldier of the line.", "{A} hardened fighter who holds the battle line."],
 'hinf': ["{A} heavily armoured soldier of the front rank.", "Clad in heavy armour, {a} holds the line against all comers."],
 'missile': ["{A} shooter who thins the enemy ranks before the lines meet.", "{A} missile troop best kept behind a shield wall."],
 'cav': ["{A} swift rider, good for flanking and pursuit.", "{A} light rider, quick to strike and quick to leave."],
 'knight': ["{A} heavy rider whose charge breaks lines.", "Armoured from head to hoof, {a} is trained for the charge."],
 'cmdr': ["{A} leader of fighting men, able to lead troops to war.", "{A} seasoned officer who knows how to hold soldiers together.", "{A} captain who commands troops in the field."],
 'mage': ["{A} practitioner of the secret arts.", "{A} spellcaster, frail in battle but mighty in ritual.", "{A} scholar of magic who sells wisdom and spells."],
 'priest': ["{A} holy one who keeps the old rites.", "{A} priest who speaks for the gods of the land."],
 'sacred': ["{A} holy warrior blessed by the priests."],
 'giant': ["{A} towering warrior.", "Huge and heavy-handed, {a} wades through lesser troops."],
 'scout': ["{A} scout who slips unseen through hostile lands.", "{A} watcher who brings word of enemy armies."],
 'spy': ["{A} spy who spreads rumours and learns secrets."],
}
def an(w): return 'an' if w[:1].lower() in 'aeiou' else 'a'
MASS = ('plate', 'mail', 'armour', 'armor', 'leather', 'hide', 'chitin', 'lamellar', 'scales', 'wrappings', 'vestments', 'robes', 'plates', 'claws', 'fangs', 'talons', 'horns', 'jaws', 'fists', 'hooves', 'tentacles', 'breath')
def art(w):
    last = w.split()[-1].lower()
    if last in MASS or (last.endswith('s') and not last.endswith('ss')): return w.lower()
    return an(w) + ' ' + w.lower()

def traits(nr, r, R):
    f = r['fl']; out = []
    hp = num(r, 'hp', 10); ap = num(r, 'ap', 12); mr = num(r, 'mr', 10); mor = num(r, 'mor', 10); sz = num(r, 'size', 2)
    arm = armour(r); st = num(r, 'str', 10); att = num(r, 'att', 10)
    if R == 'god':
        pts = r.get('gcost', '?')
        out.append("Choosing it costs %s design points." % pts)
    if 'ethereal' in f and R != 'ghost': out.append("Ordinary weapons mostly pass through its misty body.")
    elif 'ethereal' in f: out.append("Mundane blades pass through it.")
    if 'flying' in f and R not in ('angel',): out.append(pick(nr + 1, ["It flies over the battlefield.", "It takes to the air and passes over the enemy lines.", "On wings it crosses any battlefield."]))
    if 'aquatic' in f: out.append("It cannot leave the water.")
    elif 'amphibian' in f: out.append(pick(nr + 2, ["It moves as easily under the waves as on dry land.", "It breathes water as well as air."]))
    if 'heat' in f: out.append("Its body gives off a scorching heat.")
    elif 'fireres' in f and R not in ('demon', 'demonlord'): out.append("It is not harmed by fire.")
    if 'coldres' in f and R not in ('undead', 'ghost', 'ucmdr', 'upriest', 'umage', 'construct') and 'undead' not in f: out.append("It shrugs off bitter cold.")
    if 'undead' in f and R not in ('ghost',): out.append("It knows no fear and needs no food.")
    if 'inanimate' in f and R != 'construct': out.append("It does not breathe and feels no pain.")
    if 'immortal' in f and R != 'god': out.append("When slain it reforms in its dominion.")
    elif 'immortal' in f: out.append("It cannot be killed for good while its faith endures.")
    if 'trample' in f: out.append("It tramples smaller foes underfoot.")
    if 'heal' in f and R not in ('god',): out.append("Its wounds close quickly.")
    if 189 in r['ab']: out.append("Its flesh regrows as it fights.")
    if 'holy' in f and R not in ('sacred', 'angel'): out.append("It is sacred to its people.")
    if 'coldblood' in f: out.append("Cold weather makes it sluggish.")
    if arm >= 22 and R not in ('construct',): out.append("Its armour turns most blows.")
    if ap >= 20 and 'flying' not in f and R not in ('cav', 'knight'): out.append("It is very fast.")
    if ap <= 8 and R != 'god': out.append("It moves slowly.")
    if sz >= 5 and R not in ('bigbeast', 'god'): out.append("It towers over the battlefield.")
    if mr >= 17 and R not in ('god',): out.append("Magic has little hold on it.")
    if mor >= 16 and mor < 50 and R not in ('angel', 'god'): out.append("It does not break easily.")
    if mor <= 7 and 'undead' not in f: out.append("It is quick to flee.")
    if 'expertleader' in f and R not in ('hero', 'god', 'demonlord'): out.append("It is a gifted leader.")
    if 'noleader' in f and R in ('hero',): out.append("It fights alone.")
    if 'okmagicleader' in f and R not in ('god',): out.append("It can lead magical beings.")
    if 'female' in f and R in ('inf', 'hinf', 'missile', 'cav'): out.append("Its ranks are filled with women.")
    if st >= 20 and R not in ('giant', 'bigbeast', 'god', 'demonlord', 'construct') and sz < 5: out.append("It is immensely strong.")
    if att >= 15 and R not in ('hero', 'god', 'assassin'): out.append("It is a deadly fighter.")
    if hp <= 5 and R not in ('illusion',): out.append("A single blow can kill it.")
    return out

def equip(nr, r, R):
    if R in ('god', 'beast', 'bigbeast', 'seabeast', 'elemental', 'demon', 'demonlord', 'ghost', 'construct', 'angel', 'spirit', 'illusion'): return None
    w = [x for x in r['w'] if x and x not in ('Fist', 'Horse Kick', 'Hooves', 'Bite', 'Claw', 'Nothing')]
    a = [x for x in r['a'] if x]
    if not w: return None
    ws = w[0].lower()
    ms = missile(r)
    ws = art(w[0])
    if ms and ms != w[0] and R not in ('mage', 'priest'): ws = "%s and %s" % (ws, art(ms))
    body = next((x for x in a if not re.search('Shield|Buckler|Helm|Cap|Hood|Crown|Hat', x)), None)
    sh = next((x for x in a if re.search('Shield|Buckler', x)), None)
    s = pick(nr + 5, ["It carries %s", "It fights with %s", "It is armed with %s"]) % ws
    if body: s += " and wears %s" % art(body)
    if sh: s += ", with %s" % art(sh)
    return s + "."

HAND = {
 'Werewolf': "A man cursed by the moon to take the shape of a great wolf. Its wounds close almost as fast as they are dealt.",
 'Salamander': "A lizard of living flame that crawls out of fires when called. Its touch burns and it cannot be harmed by fire.",
 'Corpse Candle': "A small, flickering light that drifts over graves and marshes. Its cold fire burns the living.",
 'Lictor': "An ancient guard of a dead magistrate, raised to serve again with its great scythe.",
 'Djinn': "A proud spirit of fire and wind bound to serve by a great ritual. It flies on hot winds and hurls bolts of flame.",
 'Earth Gnome': "A small, sly spirit of the stone that burrows through mountains unseen.",
 'Giant Spider': "A spider as large as a horse, with venom that numbs and kills.",
 'Bog Beast': "A hulking thing of mud and rot that rises from the swamps and crushes whatever it grips.",
 'Nightmare': "A black horse of dreams, wreathed in smoke, whose hooves strike terror. Blades often pass through its misty body.",
 'Watcher': "A great eye in a mass of tentacles that floats above the battle and gazes its foes to ruin.",
 'Mandragora': "A root torn screaming from the ground under a gallows and given a crooked kind of life.",
 'Manikin': "A little figure carved from wood and given life by a nature mage. It feels no fear.",
 'Gargoyle': "A stone beast from a temple roof, awakened by earth magic. Its skin turns most blows.",
 'Vaetti': "A hulking, hairy spirit of the northern hills, half giant and half troll, that walks unseen in the mist.",
 'Lobster': "A lobster of monstrous size with a shell as hard as plate and claws that snap bones.",
 'Basilisk': "A scaled serpent whose gaze turns flesh to stone. Few look upon it and live.",
 'Chimera': "A beast of three heads, lion, goat and serpent, that breathes fire.",
 'Iron Pig': "A pig of iron and clockwork, tireless and hard as an anvil.",
 'Fanatic Deep One': "A zealot of the deep cults who fights with a harpoon and no thought for its own life.",
 'Flagellant': "A penitent who whips himself bloody in the name of the god and charges the enemy without fear.",
 'Lizard Warrior': "A scaled warrior of the marshes, quick with spear and claw. It is sluggish in the cold.",
 'Ghoul': "A dead thing that feeds on corpses and drags down the living with rotting claws.",
 'Wight': "A dead warrior of old bound to its barrow, who wields a blade that chills the soul.",
 'Soulless Giant': "The raised corpse of a giant, a slow and mindless mountain of rotting flesh.",
 'Troll King': "A towering lord of trolls who leads his kin to war with a giant hammer. His flesh regrows as he fights.",
 'Celestial Soldier': "A soldier of the heavenly court, sent down to fight for a worthy cause.",
 'Longdead Horseman': "A dead rider on a dead horse, still charging in the ranks of a forgotten war.",
 'Mammoth Rider': "A Caelian warrior riding a shaggy mammoth into battle. The beast tramples all before it while its rider strikes down with a long lance.",
 'Raptor Rider': "A swift Caelian rider on a running raptor, all claws and teeth. It strikes at the flanks and is gone before the enemy turns.",
 'Spider Rider': "A Machakan warrior on a giant spider that climbs through forests and over rocks. Both rider and mount bite and stab.",
 'Rhino Rider': "A Machakan rider on a rhinoceros whose charge smashes shield walls. The beast tramples those it does not gore.",
 'Elk Rider': "A Vanheim warrior on a great elk of the northern woods, swift in snow and forest.",
 'Seahorse Rider': "A merman mounted on a seahorse, quick and light, ranging far along the reefs.",
 'Hippocampus Rider': "A triton rider on a hippocampus, half horse and half fish, strong enough to carry armour under the waves.",
 'War Minotaur': "A bull-headed giant of the deep woods, trained to fight for Pangaea. It smashes with a great club and gores with its horns.",
 'Jotun Berserker': "A giant of Jotunheim who throws off armour and fights in a killing rage. It does not break while the fury holds.",
 'Black Knight of Ulm': "A knight of the holy order of Ulm in black iron from head to foot. Its faith is as hard as its steel.",
 'Ghost Legionary': "The spirit of a legionary who died under the eagles of Rirar and still marches with the living legions. Mundane blades pass through it.",
 'Mind Master': "A ruler of D'uruv whose thoughts reach into the minds of others. It keeps whole peoples as thralls and casts spells of the mind and the stars.",
 'Serpent Dancer': "A sacred warrior of Mictlan who fights unarmoured with two obsidian blades, dancing between the enemy's strokes.",
 'Seraph': "A winged warrior of Caelum, bright and fierce, who strikes from the sky.",
 'Frost Giant': "A sacred giant of Jotunheim, the tallest of a tall people, clad in giant plate. Cold only makes it stronger.",
 'Blood Slave': "A frightened captive kept for the blood rites. It does not fight of its own will.",
 'Kraken': "A vast beast of the deep with a maze of grasping tentacles.",
 'Old Centurion': "A veteran of countless campaigns.",
}

def text(nr, r):
    name = r['name']
    if name in HAND: return HAND[name]
    R = role(nr, r)
    home = HOME.get(nr)
    if home is not None and home < 18:
        P = NATION[home][1]; H = NATION[home][2]
    elif home is not None:
        P = "the free lands"; H = "from the independent provinces"
    else:
        P = "its masters"; H = "of unknown origin"
    low = name if name[:1].isupper() and len(name.split()) > 1 else name.lower()
    nm = ' '.join(w if (re.match(PROPER, w) or "'" in w) else w.lower() for w in name.split())
    nm = re.sub(r'\b(c|C)avalry\b', r'\1avalryman', nm); nm = re.sub(r'\b(i|I)nfantry\b', r'\1nfantryman', nm); nm = re.sub(r'\b(m|M)ilitia\b', r'\1ilitiaman', nm)
    a = "%s %s" % (an(nm), nm)
    opts = IDENT[R] if home is not None else NEUTRAL.get(R) or ([x for x in IDENT[R] if '{P}' not in x and '{h}' not in x] or [x.replace(' of {P}', '').replace(' {h}', '').replace(' {P}', ' its masters') for x in IDENT[R]])
    s1 = pick(nr, opts).replace('{A} ', ('An ' if an(R)=='an' else 'A ') if False else '{A} ')
    first = s1.split(' ', 1)
    s1 = s1.format(A='{A}', a=a, P=P, h=H, n=nm, hl='')
    s1 = s1.replace('{A} ', ('An ' if re.match(r'[aeiou]', s1.split('{A} ', 1)[1][:1] if '{A} ' in s1 else 'x') else 'A '))
    s1 = s1.replace('  ', ' ')
    s1 = s1[0].upper() + s1[1:]
    parts = [s1]
    e = equip(nr, r, R)
    t = traits(nr, r, R)
    if e and len(t) < 2: parts.append(e)
    # at most two trait sentences, joined when short
    if t:
        if len(t) >= 2 and len(t[0]) + len(t[1]) < 70 and len(parts) == 1:
            parts.append(t[0][:-1] + ', and ' + t[1][0].lower() + t[1][1:])
        else:
            parts += t[:2 - (len(parts) - 1)] if len(parts) < 3 else []
    return ' '.join(parts[:3])

NATTEXT = {  # name text, brief, summary
 0: ("A nation of fire-blooded warriors whose skin is warm as embers and who shun the cold.",
     "Abysia: fire-blooded heavy infantry and warlocks of the burning wastes.",
     "The Abysians are hulking, ash-skinned folk from a land of smoke and lava. Their foot soldiers are slow but hard to kill, their warlocks call fire and blood, and their priests tend the eternal flames. They thrive in heat and falter in the cold."),
 1: ("An ancient people of the deep who rule the ocean floor beneath the waves.",
     "Atlantis: an undersea realm of tide callers and coral guards.",
     "The Atlantians live in vaulted halls below the sea and can walk the land only with effort. Their warriors bear coral shields, their mages command water and the tides, and their sages guard a library older than any kingdom above."),
 2: ("A proud republic whose disciplined legions and theurgists spread its laws across the world.",
     "Pythium: a republic of legions and theurgists.",
     "Pythium sends drilled legions, armoured knights and praetorian guards to war. Its theurgists work astral and holy mysteries, and its legion priests march beside the standards. Strength lies in order and numbers rather than in any single champion."),
 3: ("An old kingdom of hills and forests, of longbows, druids and wandering bards.",
     "Man: longbowmen, knights and druids of the misty hills.",
     "Man is a kingdom of forest wardens and highland knights. Its yeomen draw the longbow, its druids and bards work the magic of nature and the air, and the old blood of the Tuatha still runs in its noblest warriors."),
 4: ("A mountain kingdom of miners and smiths whose steel is the best in the world.",
     "Ulm: iron infantry, black knights and master smiths.",
     "Ulm is a hard land of mines and forges. Its soldiers wear the heaviest armour and carry halberds and crossbows, its knights ride in black plate, and its master smiths work earth and fire into weapons of power. Ulm trusts steel more than prayers."),
 5: ("An old river kingdom of the lizard folk, ruled by priest-kings from temple cities.",
     "C'tis: lizard warriors, swamp guards and temple priests.",
     "The cold-blooded people of C'tis dwell among marshes and river deltas. Slaves and militia fill their ranks, scaled warriors hold the line, and a mighty priesthood rules from the temples. They grow sluggish in cold lands."),
 6: ("A league of city states famed for hoplites, philosophers and the words of the Oracle.",
     "Arcoscephale: hoplites, cataphracts and the Oracle.",
     "Arcoscephale fights in disciplined phalanxes of bronze-clad hoplites supported by peltasts and archers. Its philosophers study the stars and the elements, and the priestesses of the Oracle speak for the gods."),
 7: ("A realm of winged folk who live on icy spires above the clouds.",
     "Caelum: winged seraphs, mammoth riders and storm mages.",
     "The Caelians are a winged people of the high, cold places. Their seraphs fly over the battle to strike where they will, their mammoth riders trample the enemy, and their mages command the storm and the frost. They love the cold and wilt in heat."),
 8: ("A legion state where the dead are honoured and the living serve beside them.",
     "Rirar: legions of the living and the dead.",
     "Rirar fields legions in the old manner, but its necromancers and flamens keep the dead in its service. Ghostly legionaries march with the living, and its censors watch over the ancestor cults."),
 9: ("A devout kingdom of crossbows, knights and inquisitors who burn heresy wherever they find it.",
     "Marignon: crossbowmen, crusaders and the inquisition.",
     "Marignon is a kingdom of zealots. Its crossbowmen and pikemen are well drilled, its crusaders and knights ride under holy banners, and its inquisitors and fire priests hunt down witches and heretics with cleansing flame."),
 10: ("A wild land of satyrs, centaurs and dryads where the forests are older than the gods.",
     "Pangaea: centaurs, satyrs and the magic of the groves.",
     "Pangaea is the untamed forest. Satyrs dance into battle, centaurs ride and shoot among the trees, and war minotaurs crash through the enemy. Dryads and centaur druids wield the strongest nature magic in the world."),
 11: ("A seafaring realm of raiders and tall lords who trace their line to the old giants.",
     "Vanheim: huskarls, elk riders and the wise women of the north.",
     "The men of Vanheim sail their longships to raid distant coasts. Huskarls and hirdmen fight with axe and shield, while their lords are tall and stealthy in the mists. Norns and volvas read fate and work the magic of the wind and the frost."),
 12: ("A frozen realm of giants, huge and strong, who rule the glaciers of the far north.",
     "Jotunheim: frost giants and seidkonas of the ice.",
     "Every warrior of Jotunheim is a giant. Their troops are few and costly, but each one strikes like a small army. Seidkonas and shamans weave death and frost, and the cold only makes them stronger."),
 13: ("A dark dominion beneath the sea, ruled by mind masters who keep whole peoples as slaves.",
     "D'uruv: thralls of the deep under mind masters.",
     "D'uruv is ruled from the trenches by the mind masters, whose thoughts bend the will of others. Slave troopers and lobo warriors fight for them without choice, and deep priests serve gods that have no names."),
 14: ("A jungle empire of step pyramids where priests feed the sun with blood.",
     "Mictlan: jaguar warriors and blood priests.",
     "Mictlan's warriors wear feathers and quilted cotton and fight with obsidian. Jaguar and eagle warriors form its elite, while its many priests offer blood to the sun, the moon and the rain. Blood magic is the heart of its power."),
 15: ("An empire ruled from a celestial court by ministers, astrologers and wise men.",
     "T'ien Ch'i: imperial guards, repeater archers and court sages.",
     "T'ien Ch'i fields disciplined footmen, repeater archers and heavy horsemen under skilled generals. Its court astrologers, Taoists and water wizards command many paths of magic, and its monks fight as well as they pray."),
 16: ("A land of savanna tribes who hunt with spiders and lions and honour the spirits of the earth.",
     "Machaka: spider riders, lion warriors and witch doctors.",
     "The tribes of Machaka ride giant spiders and rhinoceroses and fight beside lions and hyenas. Their sorcerers and witch doctors call on the spirits of the earth and the dead, and their elders keep the old wisdom."),
 17: ("A bright undersea realm of mermen and tritons who guard the coral reefs.",
     "Oceania: tritons, seahorse riders and pearl priestesses.",
     "Oceania rules the shallow seas. Its mermen and tritons fight on seahorses and hippocampi, its kelp guards hold the reefs, and its tide mages and brine witches call upon the waters. On land it is weak."),
}

SCALES = {
 'Turmoil': "Turmoil: luck and chaos rule; events are more frequent, good or ill.",
 'Order': "Order: the people are calm, taxes flow and unrest fades.",
 'Sloth': "Sloth: the people work little; fewer resources in your dominion.",
 'Productivity': "Productivity: the people work hard; more resources and gold.",
 'Cold': "Cold: winters are harsh in your dominion.",
 'Heat': "Heat: your dominion grows hot and dry.",
 'Death': "Death: the land withers; population falls and fewer supplies are grown.",
 'Growth': "Growth: the land blooms; population and supplies grow.",
 'Misfortune': "Misfortune: ill events befall your dominion more often.",
 'Luck': "Luck: good events befall your dominion more often.",
 'Drain': "Drain: magic is weak in your dominion; research and spells suffer.",
 'Magic': "Magic: magic is strong in your dominion; research prospers.",
}

def sectionlines(lines):
    # the lines the table holds: no comments, no blank lines
    return [l for l in lines if l.strip() and not l.startswith('//')]

CUR = open(os.path.join(D, 'descr.txt')).read().split('\n')
BODY = CUR[CUR.index('%lines descr') + 1:[i for i, l in enumerate(CUR) if l.startswith('%fill-to')][0]]
TAIL = BODY[BODY.index(HANDMARK):] if HANDMARK in BODY else []
if BUDGET:
    keys = {l[1:].lower() for l in BODY if l.startswith(':')}
    want = [('item', r['name']) for n, r in sorted(blocks('items.txt', 'item').items()) if n > 0]
    want += [('site', r['name']) for n, r in sorted(blocks('sites.txt', 'site').items()) if n > 0]
    want += [('theme', 'specvyr ' + r['name']) for n, r in sorted(blocks('specvyr.txt', 'specvyr').items())
             if r['name'] != '.']
    want += [('monster', r['name']) for n, r in sorted(MON.items())
             if r['name'] not in ('', 'placeholder', 'Unused') and 'mon%d' % n not in keys]
    # the table generator needs two lines of room before its end marker
    print('free lines: %d' % (FILLTO - 3 - len(sectionlines(BODY))))
    for kind, k in want:
        if k.lower() not in keys: print('missing %s: %s' % (kind, k))
    sys.exit(0)

# the look-up sits in front of the monster texts; its first lines stay
HEAD = '\n'.join(CUR).split(':mon326')[0]
out = [HEAD.rstrip('\n')]
seen = {l[1:].lower() for l in TAIL if l.startswith(':')}
out += [':mon326', ':Blood Slave', HAND['Blood Slave']]
seen.add('blood slave')
# types with the same text share it: their keys stand in a row above it
bytext = {}
for nr in sorted(MON):
    r = MON[nr]; key = r['name'].lower()
    if not r['name'] or key in seen or r['name'] == 'placeholder': continue
    seen.add(key)
    bytext.setdefault(text(nr, r), []).append(r['name'])
for t, names in bytext.items():
    out += [':' + n for n in names]
    out.append(t)
for n in range(18):
    nm, brief, summ = NATTEXT[n][0], NATTEXT[n][1], NATTEXT[n][2]
    out += [':' + NATION[n][0], nm, ':brief ' + NATION[n][0], brief, ':summary ' + NATION[n][0], summ]
for k, v in SCALES.items(): out += [':brief ' + k, v]
out += TAIL
out.append('%%fill-to %d' % FILLTO)
print('\n'.join(out))
