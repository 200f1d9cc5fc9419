# Authoring script: rewrites data/forts.txt. Design points, gold cost and build
# time follow one worth figure (administration + defence + supply / 10), so a
# stronger fort is never cheaper; the sea forts 16, 17, 18 match their land
# twins 1, 6, 9 (a sea fort finished on land turns into its twin).
import sys
F = [  # row, name, spr, admin, def, supply, designable, flags
 (0, 'None', 196, 0, 0, 0, False, ''),
 (1, 'Fortress', 1, 10, 25, 120, False, 'notsea'),
 (2, 'Castle Keep', 2, 10, 30, 150, True, 'notsea'),
 (3, "Wizard's Tower", 3, 5, 15, 50, None, ''),
 (4, 'Watch Fort', 4, 5, 10, 50, True, 'notsea'),
 (5, 'Hill Fort', 5, 8, 25, 100, True, 'notsea'),
 (6, 'Castle', 6, 15, 35, 200, True, 'notsea'),
 (7, 'Fortified City', 7, 25, 30, 300, True, 'notsea'),
 (8, 'Citadel', 8, 20, 45, 250, True, 'notsea'),
 (9, 'Dark Citadel', 9, 18, 40, 220, False, 'notsea'),
 (10, 'Stone Fort', 10, 8, 20, 100, True, 'notsea'),
 (11, 'Timber Fort', 11, 4, 10, 60, True, 'notsea'),
 (12, 'Rampart', 12, 6, 20, 90, True, 'notsea'),
 (13, 'Walled Town', 13, 14, 20, 180, True, 'notsea'),
 (14, 'Stronghold', 14, 14, 30, 180, True, 'notsea'),
 (15, 'Mountain Hold', 15, 10, 35, 120, True, 'notsea feature58'),
 (16, 'Kelp Fort', 16, 10, 25, 120, True, 'seaonly'),
 (17, 'Kelp Citadel', 17, 15, 35, 200, True, 'seaonly'),
 (18, 'Coral Citadel', 18, 18, 40, 220, True, 'seaonly'),
 (19, 'Mountain Fort', 19, 10, 30, 120, True, 'notsea feature58'),
 (20, 'Living Castle', 20, 12, 30, 150, None, ''),
 (21, 'Dark Tower', 21, 10, 35, 150, True, 'notsea'),
 (22, 'Reef Hold', 22, 12, 30, 150, True, 'seaonly'),
 (23, 'Great Citadel', 23, 22, 45, 260, True, 'notsea'),
 (24, 'Mountain Citadel', 24, 18, 45, 220, True, 'notsea feature58'),
]
def r5(x): return int(x / 5 + 0.5) * 5
out = ['# Fort types. "fort ROW NAME", fields: spr (196 none) admin def supply points (999 not',
       '# for design) cost (x150 gold) buildtime flags (notsea seaonly feature58).',
       '# Drafted by tools/authoring/forts.py: worth = admin + def + supply / 10; design',
       '# points, cost and build time rise with it. Rows 3 and 20 are raised by spells only.', '']
for nr, name, spr, ad, de, su, des, fl in F:
    v = ad + de + su / 10
    pts = 999 if not des else max(0, r5((v - 55) * 0.5))
    cost = 0 if des is None or nr == 0 else max(1, round(v / 13))
    bt = 0 if des is None or nr == 0 else (2 if v < 40 else 3 if v < 60 else 4 if v < 80 else 5)
    out.append('fort %d %s' % (nr, name))
    for k, x in (('spr', spr), ('admin', ad), ('def', de), ('supply', su), ('points', pts), ('cost', cost), ('buildtime', bt)):
        out.append('  %s %d' % (k, x))
    if fl: out.append('  flags ' + fl)
    out.append('')
sys.stdout.write('\n'.join(out))
