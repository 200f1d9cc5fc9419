// Independent garrisons of a new world: choosers, templates and placement.
#include "world/garrison.h"

#include <algorithm>

#include "core/create.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"

namespace {

// ---- counts: the forms the templates use ----------------------------------------
constexpr gcount_t cnt(int ka, int kb, int kc, int na, int nb, int nc, int add) {
  return {int16_t(ka), int16_t(kb), int16_t(kc), int16_t(na), int16_t(nb), int16_t(nc), int16_t(add)};
}
constexpr gcount_t N(int n) { return cnt(0, n, 1, 0, 0, 0, 0); }          // n
constexpr gcount_t NS(int m) { return cnt(m, 0, 1, 0, 0, 0, 0); }         // m s
constexpr gcount_t SD(int n) { return cnt(1, 0, 1, 0, n, 1, 0); }         // s dn
constexpr gcount_t HD(int n) { return cnt(1, 0, 2, 0, n, 1, 0); }         // (s/2) dn
constexpr gcount_t KD(int k, int n) { return cnt(0, k, 1, 0, n, 1, 0); }  // k dn
constexpr gcount_t DS(int m) { return cnt(0, 1, 1, m, 0, 1, 0); }         // d (m s)
constexpr gcount_t KDS(int k, int m) { return cnt(0, k, 1, m, 0, 1, 0); }  // k d (m s)
constexpr gcount_t SM1D5 = cnt(1, -1, 1, 0, 5, 1, 0);                     // (s-1) d5
constexpr gcount_t S5D5 = cnt(1, 5, 5, 0, 5, 1, 0);                       // (s/5+1) d5
constexpr gcount_t DH1 = cnt(0, 1, 1, 1, 0, 2, -1);                       // d(s/2) - 1
constexpr gcount_t DSM1 = cnt(0, 1, 1, 1, 0, 1, -1);                      // d s - 1
constexpr gcount_t D4P1 = cnt(0, 1, 1, 0, 4, 1, 1);                       // d4 + 1
constexpr gcount_t H1D6 = cnt(1, 1, 2, 0, 6, 1, 0);                       // ((s+1)/2) d6
constexpr gcount_t S2D6 = cnt(2, 0, 1, 0, 6, 1, 0);                       // (2s) d6
constexpr gcount_t noc = cnt(0, 0, 1, 0, 0, 0, 0);

// ---- steps ---------------------------------------------------------------------------
constexpr gstep_t step(uint8_t op, int mon, int spread, int com, int a, int b, gcount_t n,
                       const char* text) {
  return {op, -1, -1, int16_t(mon), int16_t(spread), int16_t(com), int16_t(a), int16_t(b), n, text};
}
constexpr gstep_t gang(int u, int c, gcount_t n) { return step(gs_gang, u, 0, c, 0, 0, n, nullptr); }
constexpr gstep_t gangr(int u, int spread, int c, gcount_t n) {
  return step(gs_gang, u, spread, c, 0, 0, n, nullptr);
}
constexpr gstep_t cmdr(int c) { return step(gs_com, 0, 0, c, 0, 0, noc, nullptr); }
constexpr gstep_t eq(int l) { return step(gs_eq, 0, 0, 0, l, 0, noc, nullptr); }
constexpr gstep_t guards(int u, gcount_t n) { return step(gs_guards, u, 0, 0, 0, 0, n, nullptr); }
constexpr gstep_t squad(int u, gcount_t n) { return step(gs_squad, u, 0, 0, 0, 0, n, nullptr); }
constexpr gstep_t unitsr(int u, int spread, gcount_t n) {
  return step(gs_units, u, spread, 0, 0, 0, n, nullptr);
}
constexpr gstep_t itm(const char* name, int percent = 100) {
  return step(gs_item, 0, 0, 0, percent, 0, noc, name);
}
constexpr gstep_t named(const char* name) { return step(gs_name, 0, 0, 0, 0, 0, noc, name); }
constexpr gstep_t setpath(int p, int level) { return step(gs_path, 0, 0, 0, p, level, noc, nullptr); }
constexpr gstep_t setorder(int o) { return step(gs_order, 0, 0, 0, o, 0, noc, nullptr); }
constexpr gstep_t atsite(const char* name) { return step(gs_site, 0, 0, 0, 0, 0, noc, name); }
constexpr gstep_t atknownsite(const char* name) { return step(gs_knownsite, 0, 0, 0, 0, 0, noc, name); }
constexpr gstep_t pick(int n) { return step(gs_roll, 0, 0, 0, n, 0, noc, nullptr); }
constexpr gstep_t when(int lo, int hi, gstep_t s) {
  s.lo = int16_t(lo);
  s.hi = int16_t(hi);
  return s;
}
constexpr gstep_t fin = step(gs_end, 0, 0, 0, 0, 0, noc, nullptr);

// Path numbers of the commanders' own levels.
constexpr int fire = 0, air = 1, earth = 3, astral = 4, death = 5, nature = 6;

constexpr int32_t priest = 240;  // the family templates' priest

// ---- common and uncommon templates --------------------------------------------------
const gstep_t t1[] = {gang(140, 141, SD(4)), gang(139, 141, SD(6)), fin};
const gstep_t t2[] = {gang(140, 147, SD(6)), gang(139, 141, SD(6)), gang(139, 141, SD(6)), fin};
const gstep_t t3[] = {gang(123, 141, SD(6)), gang(124, 141, SD(6)), fin};
const gstep_t t4[] = {gang(137, 136, SD(6)), fin};
const gstep_t t5[] = {cmdr(priest),           eq(1), guards(22, N(1)), gang(30, 23, SM1D5),
                      gang(55, 23, HD(5)),   gang(22, 23, S5D5), fin};
const gstep_t t17[] = {pick(100),
                       when(0, 49, cmdr(priest)),
                       when(0, 49, eq(1)),
                       when(0, 49, guards(40, DH1)),
                       gang(49, 36, SM1D5),
                       gang(21, 44, HD(5)),
                       fin};
const gstep_t t24[] = {gang(176, 406, SD(6)), fin};
const gstep_t t25[] = {gang(175, 406, SD(6)), gang(174, 406, SD(6)), fin};
const gstep_t t26[] = {gang(175, 406, SD(6)), gang(577, 406, SD(6)), fin};
const gstep_t t27[] = {gang(974, 976, SD(6)), gang(975, 976, SD(6)), fin};
const gstep_t t28[] = {gang(545, 406, DS(1)), eq(1), gang(577, 406, SD(6)), eq(1), fin};
const gstep_t t29[] = {gang(573, 576, SD(6)), eq(2), gang(574, 573, SD(6)), eq(1), fin};
const gstep_t t30[] = {cmdr(102), eq(2), guards(206, DS(1)), squad(206, HD(4)), squad(206, DS(1)), fin};
const gstep_t t31[] = {gang(206, 207, SD(4)), eq(1), fin};
const gstep_t t32[] = {cmdr(102), eq(2), guards(564, N(2)), squad(564, DS(1)), squad(438, N(1)), fin};
const gstep_t t33[] = {cmdr(103),         eq(3), guards(564, N(2)), squad(564, DS(1)), gang(174, 406, SD(6)),
                       squad(438, N(1)), fin};
const gstep_t t34[] = {cmdr(207), eq(1), guards(206, DS(1)), squad(206, HD(4)), squad(110, SD(6)), fin};
const gstep_t t35[] = {gang(1065, 1067, SD(4)), fin};
const gstep_t t36[] = {gang(1060, 1060, DS(1)), eq(1), gang(577, 406, SD(6)), eq(1), fin};
const gstep_t t37[] = {pick(3),
                       when(0, 1, gang(125, 105, SD(4))),
                       when(0, 1, eq(2)),
                       when(0, 1, squad(126, SD(6))),
                       when(2, 2, cmdr(122)),
                       when(2, 2, eq(2)),
                       when(2, 2, guards(125, KD(1, 3))),
                       when(2, 2, squad(330, KD(1, 3))),
                       when(2, 2, cmdr(122)),
                       when(2, 2, eq(2)),
                       when(2, 2, guards(125, KD(1, 3))),
                       when(2, 2, cmdr(122)),
                       when(2, 2, eq(2)),
                       when(2, 2, guards(125, KD(1, 3))),
                       when(2, 2, cmdr(122)),
                       when(2, 2, eq(2)),
                       when(2, 2, guards(125, KD(1, 3))),
                       when(2, 2, gang(125, 122, KD(2, 4))),
                       when(2, 2, eq(2)),
                       fin};
// The dead: longdead of a random type 191..196 under a mound king, horsemen,
// soulless and ghouls, or a wight mage's host.
const gstep_t t38[] = {pick(7),
                       when(0, 1, gangr(191, 6, 190, KD(1, 10))),
                       when(0, 1, eq(2)),
                       when(0, 1, unitsr(191, 6, KD(1, 10))),
                       when(0, 1, unitsr(191, 6, KD(1, 10))),
                       when(0, 1, gang(198, 198, KD(3, 6))),
                       when(0, 1, eq(1)),
                       when(2, 2, gang(189, 188, SD(8))),
                       when(2, 2, eq(1)),
                       when(3, 5, gang(197, 198, SD(6))),
                       when(3, 5, eq(1)),
                       when(3, 5, gang(198, 198, SD(6))),
                       when(3, 5, eq(1)),
                       when(3, 5, gang(198, 198, HD(6))),
                       when(3, 5, eq(1)),
                       when(6, 6, cmdr(299)),
                       when(6, 6, eq(3)),
                       when(6, 6, guards(190, KD(1, 6))),
                       when(6, 6, gang(197, 190, S2D6)),
                       when(6, 6, eq(1)),
                       when(6, 6, gang(189, 188, SD(6))),
                       when(6, 6, eq(1)),
                       fin};
const gstep_t t39[] = {cmdr(252), eq(3), guards(205, KD(1, 4)), squad(205, SD(4)), squad(317, DS(3)), fin};
const gstep_t t40[] = {cmdr(170), eq(2), guards(423, DS(1)), squad(423, SD(8)), fin};
const gstep_t t41[] = {gang(271, 272, cnt(0, 2, 1, 1, 2, 1, 2)), eq(3), gang(273, 272, cnt(0, 2, 1, 1, 2, 1, 0)),
                       eq(1), fin};
const gstep_t t42[] = {pick(2),
                       when(1, 1, cmdr(93)),
                       when(1, 1, eq(3)),
                       when(1, 1, guards(40, D4P1)),
                       when(1, 1, cmdr(92)),
                       when(1, 1, guards(39, KD(1, 2))),
                       when(1, 1, eq(1)),
                       when(1, 1, squad(33, SD(4))),
                       when(1, 1, cmdr(92)),
                       when(1, 1, eq(1)),
                       when(1, 1, guards(39, KD(1, 2))),
                       when(1, 1, squad(29, SD(4))),
                       when(0, 0, cmdr(92)),
                       when(0, 0, eq(2)),
                       when(0, 0, guards(40, KD(1, 4))),
                       when(0, 0, squad(33, HD(6))),
                       when(0, 0, gang(29, 35, HD(6))),
                       when(0, 0, eq(1)),
                       fin};
const gstep_t t43[] = {pick(2),
                       when(1, 1, cmdr(95)),
                       when(1, 1, eq(3)),
                       when(1, 1, guards(39, D4P1)),
                       when(1, 1, squad(195, HD(6))),
                       when(1, 1, cmdr(94)),
                       when(1, 1, eq(1)),
                       when(1, 1, guards(39, N(1))),
                       when(1, 1, cmdr(94)),
                       when(1, 1, eq(1)),
                       when(1, 1, guards(39, N(1))),
                       when(1, 1, squad(33, HD(6))),
                       when(1, 1, gang(32, 35, HD(8))),
                       when(1, 1, eq(1)),
                       when(1, 1, gang(40, 35, HD(8))),
                       when(1, 1, eq(1)),
                       when(0, 0, cmdr(94)),
                       when(0, 0, eq(2)),
                       when(0, 0, guards(38, DS(1))),
                       when(0, 0, squad(33, HD(6))),
                       when(0, 0, gang(38, 35, H1D6)),
                       when(0, 0, eq(1)),
                       fin};
const gstep_t t44[] = {pick(2),
                       when(1, 1, cmdr(97)),
                       when(1, 1, eq(3)),
                       when(1, 1, guards(279, N(1))),
                       when(1, 1, gang(29, 35, HD(6))),
                       when(1, 1, eq(1)),
                       when(1, 1, gang(29, 35, HD(6))),
                       when(1, 1, eq(1)),
                       when(0, 0, cmdr(96)),
                       when(0, 0, eq(2)),
                       when(0, 0, guards(30, DS(1))),
                       when(0, 0, squad(29, HD(6))),
                       when(0, 0, gang(30, 35, HD(6))),
                       when(0, 0, eq(1)),
                       fin};
const gstep_t t45[] = {cmdr(98), eq(2), guards(28, DS(1)), squad(29, HD(6)), gang(30, 35, HD(6)), eq(1), fin};
const gstep_t t46[] = {cmdr(310),           eq(3), guards(29, DS(1)), squad(188, N(1)), squad(189, HD(6)),
                       squad(29, HD(6)),   gang(30, 35, HD(6)), eq(1), fin};
const gstep_t t47[] = {cmdr(312),         eq(3),           guards(31, DSM1), cmdr(302),
                       eq(3),            guards(31, DSM1), squad(235, N(1)), squad(50, SD(4)),
                       squad(31, HD(6)), gang(30, 35, HD(8)), eq(1), fin};
const gstep_t t48[] = {cmdr(349), eq(2), guards(351, DH1), cmdr(350),           eq(2),
                       guards(351, DH1), squad(351, SD(6)), squad(612, DS(1)), fin};
const gstep_t t49[] = {cmdr(352), eq(2), guards(354, DSM1), cmdr(353),           eq(2),
                       guards(354, DH1), squad(354, SD(6)), squad(370, HD(6)), fin};
const gstep_t t50[] = {cmdr(355), eq(2), guards(357, DH1), cmdr(356),           eq(2),
                       guards(357, DH1), squad(357, SD(6)), squad(369, HD(6)), fin};

// ---- rare templates: unique heroes ----------------------------------------------------
const gstep_t t51[] = {cmdr(321), named("Tulsa Doom"), itm("Robe of Shadows"), itm("Pendant of Luck"),
                       itm("Snake Ring"), itm("Thorn Staff"), eq(3), guards(171, N(3)), squad(171, KD(4, 8)),
                       cmdr(170), eq(2), guards(171, KD(1, 6)), squad(171, KD(4, 8)), fin};
const gstep_t t52[] = {cmdr(255), named("Queen Andromea"), itm("Cat Charm", 50), itm("Champion's Skull", 50),
                       itm("Astral Serpent", 50), guards(566, N(1)), squad(566, KD(2, 4)),
                       atsite("The Queen's Galley"), fin};
const gstep_t t53[] = {cmdr(269), named("Tiamat"), squad(565, DS(2)), fin};
const gstep_t t54[] = {cmdr(548),
                       named("Oberführer"),
                       itm("Black Steel Full Plate"),
                       itm("Black Steel Helmet"),
                       itm("Shortsword"),
                       itm("Boots of the Messenger", 33),
                       itm("Pendant of Luck", 33),
                       itm("Bear Claw Talisman", 33),
                       itm("Bracers of Protection", 33),
                       itm("Astral Serpent", 33),
                       guards(271, N(5)),
                       gang(271, 272, cnt(0, 3, 1, 0, 6, 1, 3)),
                       eq(2),
                       gang(273, 272, KD(2, 6)),
                       eq(2),
                       fin};
const gstep_t t55[] = {cmdr(99),         named("Lucidor"),     itm("Fire Brand"),  eq(3),
                       guards(82, N(2)), cmdr(priest),          eq(1),              guards(28, KD(1, 4)),
                       gang(82, 119, KD(2, 6)), eq(2),        squad(213, N(1)),   gang(29, 35, KD(4, 6)),
                       eq(1),           itm("Ruby Ring"),     fin};
const gstep_t t56[] = {cmdr(156),
                       named("Polyperchon"),
                       itm("Hammer of the Cyclops"),
                       setpath(death, 5),
                       setpath(astral, 2),
                       setpath(earth, 2),
                       setorder(5),
                       eq(4),
                       cmdr(156),
                       named("Polyphemos"),
                       itm("Halberd of Might"),
                       itm("Pendant of Luck"),
                       eq(1),
                       squad(316, KD(3, 6)),
                       squad(39, KD(3, 6)),
                       atknownsite("Mine of the Cyclops"),
                       fin};
const gstep_t t57[] = {cmdr(179),          named("Katafagus"), itm("Crown of Katafagus"), setpath(death, 6),
                       setpath(air, 3),      setpath(fire, 2),      setorder(5),                  eq(4),
                       cmdr(185),          named("Shattermouth"), eq(2),                  squad(191, SD(6)),
                       squad(192, SD(6)), squad(193, SD(6)),  squad(194, SD(6)),         atsite("Halls of the Dead"),
                       fin};
const gstep_t t58[] = {cmdr(440),      named("Solaris"),  itm("Sun Armor"),       itm("Sun Sword"),
                       itm("Sun Helmet"), itm("Sun Shield"), cmdr(241),           named("Ignatius"),
                       eq(2),         squad(135, DS(3)), squad(217, SD(4)),      fin};
const gstep_t t59[] = {cmdr(329),
                       named("Surakid"),
                       itm("Ring of Sorcery"),
                       eq(3),
                       setpath(death, 2),
                       setpath(astral, 4),
                       setpath(nature, 2),
                       guards(195, N(2)),
                       cmdr(187),
                       named("Arundel"),
                       itm("Enchanted Sword"),
                       itm("Pendant of Luck"),
                       itm("Hydra Skin Armor"),
                       itm("Horror Helmet"),
                       squad(195, KD(1, 6)),
                       cmdr(187),
                       named("Elias"),
                       itm("Enchanted Sword"),
                       itm("Bone Armor"),
                       itm("Amulet of Antimagic"),
                       squad(195, KD(1, 6)),
                       atsite("Surakid's Tower"),
                       fin};
const gstep_t t60[] = {cmdr(609),          named("Unu'ishimma"), itm("Astral Serpent"), eq(2),
                       setpath(death, 3),    setpath(astral, 2),      setpath(nature, 2),       squad(394, KDS(3, 1)),
                       cmdr(394),          named("Ninhadi"),     itm("Enchanted Sword"), itm("Fenris' Pelt"),
                       squad(394, DS(2)), squad(403, DS(3)),    atsite("Jungle Temple"), fin};
const gstep_t t61[] = {cmdr(178),           named("Mobar"),          itm("Skull Staff"),
                       itm("Robe of Invulnerability"), eq(3),       setpath(death, 5),
                       guards(191, N(10)), squad(191, DS(25)),      squad(197, DS(25)),
                       cmdr(185),           named("Quorvel"),        itm("Horror Helmet"),
                       itm("Champion's Skull"), squad(533, DS(2)),  squad(191, DS(20)),
                       atsite("Catacombs"),  fin};
const gstep_t t62[] = {cmdr(198),
                       named("Gore Jaw"),
                       itm("Enchanted Sword"),
                       itm("Black Steel Full Plate"),
                       itm("Black Steel Tower Shield"),
                       itm("Black Steel Helmet"),
                       eq(1),
                       guards(198, N(10)),
                       squad(198, DS(10)),
                       squad(198, DS(10)),
                       squad(198, DS(10)),
                       atsite("Cave of Ghouls"),
                       fin};
const gstep_t t63[] = {cmdr(519),
                       named("Skallhögg"),
                       itm("Elf Bane"),
                       itm("Green Dragon Scale Mail"),
                       itm("Lead Shield"),
                       itm("Girdle of Might"),
                       eq(1),
                       guards(518, N(1)),
                       cmdr(541),
                       named("Villvacke"),
                       itm("Knife of the Damned"),
                       itm("Berserker Pelt"),
                       itm("Slave Collar"),
                       guards(541, N(5)),
                       squad(518, DS(1)),
                       squad(541, SD(8)),
                       squad(520, N(3)),
                       squad(522, N(2)),
                       atsite("Troll Pit"),
                       fin};
const gstep_t t64[] = {cmdr(103),          named("Ogul Voidmaster"), itm("Robe of the Sea"), itm("Spell Focus"),
                       eq(2),             setpath(astral, 3),          guards(573, NS(2)),     squad(574, DS(5)),
                       squad(577, DS(5)), squad(545, DS(1)),        cmdr(529),               eq(2),
                       cmdr(102),          cmdr(102),                 fin};
const gstep_t t65[] = {cmdr(580),          named("Shark Bane"), itm("Wave Breaker"), eq(2),
                       guards(564, NS(1)), squad(564, DS(4)),  squad(564, DS(4)),   squad(438, DS(2)),
                       fin};
const gstep_t t66[] = {cmdr(341),
                       named("Bolivar Wise"),
                       itm("Amulet of Missile Protection"),
                       itm("Weightless Scale Mail"),
                       itm("Dancing Trident"),
                       eq(3),
                       setpath(air, 6),
                       guards(286, N(2)),
                       squad(297, DS(3)),
                       cmdr(341),
                       named("Grisman"),
                       itm("Amulet of Missile Protection"),
                       eq(3),
                       guards(286, N(1)),
                       squad(287, DS(3)),
                       atsite("Bolivar's Tower of Reflections"),
                       fin};
const gstep_t t67[] = {cmdr(309),          named("Starke"),    setpath(death, 1),          itm("Ice Sword"),
                       itm("Raw Hide Shield"), itm("Vial of Frozen Tears"), eq(2),     guards(511, N(2)),
                       cmdr(437),          squad(278, SD(6)),  squad(566, N(1)),        atsite("Starke's Ice Cave"),
                       fin};
const gstep_t t68[] = {cmdr(344),          named("Satina"),    setpath(fire, 2),      setpath(death, 2),
                       setpath(astral, 2),   setpath(nature, 2),    setpath(earth, 4),     itm("Robe of the Sorceress"),
                       itm("Pendant of Luck"), eq(2),         guards(512, N(1)),  cmdr(344),
                       eq(2),             squad(561, SD(6)),  squad(271, SD(6)),  squad(475, N(1)),
                       fin};
const gstep_t t69[] = {cmdr(778),
                       named("Ptah"),
                       setpath(fire, 3),
                       setpath(death, 5),
                       setpath(astral, 3),
                       itm("Sceptre of Authority"),
                       itm("Rat Tail"),
                       itm("Crown of Ptah"),
                       itm("Girdle of Might"),
                       itm("Red Dragon Scale Mail"),
                       eq(2),
                       guards(625, N(3)),
                       cmdr(741),
                       named("Nuptamon"),
                       itm("Wraith Sword"),
                       itm("Copper Plate"),
                       eq(2),
                       squad(191, SD(10)),
                       squad(191, SD(10)),
                       squad(524, DS(2)),
                       squad(452, N(2)),
                       atsite("The Desert of Ptah"),
                       fin};
const gstep_t t70[] = {cmdr(471),          named("Antatus"),   setpath(astral, 4),     itm("Marble Armor"),
                       itm("Crown of Command"), itm("Herald Lance"), itm("Scutata Volturnus"), eq(2),
                       guards(474, N(3)), squad(474, SD(4)),  squad(474, SD(4)),   squad(542, N(2)),
                       squad(768, N(2)),  fin};
const gstep_t t71[] = {cmdr(606),          named("Inanna"),    setpath(nature, 5),    setpath(earth, 4),
                       eq(2),             guards(514, N(2)),  cmdr(965),           named("Dumuzi"),
                       setpath(nature, 5),   setpath(death, 3),     itm("Summer Sword"), itm("Vine Shield"),
                       itm("Ivy Crown"),  eq(2),              squad(932, SD(3)),  squad(361, SD(10)),
                       squad(361, SD(10)), squad(362, DS(2)), atknownsite("The Primal Forest"), fin};
const gstep_t t72[] = {cmdr(366),          named("Anre"),      itm("Flambeau"),    itm("Crown of Command"),
                       itm("Girdle of Might"), eq(2),         squad(366, NS(1)),  squad(22, SD(4)),
                       squad(38, S2D6),   atknownsite("The Holy Crypt of Anre"), fin};

}  // namespace

const gstep_t* const garrisonsteps[garrisontemplates] = {
    nullptr, t1,      t2,      t3,      t4,      t5,      nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, t17,     nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, t24,     t25,     t26,     t27,     t28,     t29,     t30,     t31,     t32,
    t33,     t34,     t35,     t36,     t37,     t38,     t39,     t40,     t41,     t42,     t43,
    t44,     t45,     t46,     t47,     t48,     t49,     t50,     t51,     t52,     t53,     t54,
    t55,     t56,     t57,     t58,     t59,     t60,     t61,     t62,     t63,     t64,     t65,
    t66,     t67,     t68,     t69,     t70,     t71,     t72,
};

// Templates 6..16.
//   p    guards   commander  A    B    D
const gmilitia_t garrisonmilitia[11] = {
    {25, 38, 34, 30, 28, 38},  // 6
    {25, 39, 35, 18, 28, 39},  // 7
    {25, 40, 36, 31, 29, 40},  // 8
    {25, 38, 34, 30, 17, 38},  // 9
    {25, 39, 35, 18, 33, 39},  // 10
    {50, 40, 36, 31, 32, 40},  // 11
    {25, 28, 34, 30, 28, 17},  // 12
    {25, 29, 35, 18, 29, 33},  // 13
    {25, 39, 35, 29, 39, 47},  // 14
    {25, 40, 36, 29, 40, 48},  // 15
    {25, 40, 36, 29, 40, 49},  // 16
};

// Templates 18..20: militia, mounted commander, light cavalry, heavy cavalry.
const ghorse_t garrisonhorse[3] = {
    {30, 46, 24, 20},  // 18
    {18, 45, 25, 19},  // 19
    {31, 44, 26, 21},  // 20
};

// Templates 21..23: militia, mounted commander, heavy infantry, heavy cavalry.
const ghorse_t garrisonhorsefoot[3] = {
    {30, 46, 38, 20},  // 21
    {18, 45, 39, 19},  // 22
    {31, 44, 40, 21},  // 23
};

// Entries are template / population type, in draw order.
const gchooser_t garrisonchooser[garrisonchoosers] = {
    {"sea", 80, 4, 9, 9, 4,
     {{24, 31}, {25, 63}, {26, 64}, {27, 65}},
     {{28, 45}, {29, 46}, {30, 63}, {31, 57}, {32, 63}, {33, 57}, {34, 57}, {35, 72}, {36, 73}},
     {{52, 31}, {64, 45}, {65, 31}, {53, 31}}},
    {"farm", 80, 7, 3, 3, 2,
     {{5, 30}, {8, 50}, {16, 58}, {11, 29}, {17, 47}, {20, 53}, {23, 56}},
     {{41, 38}, {44, 39}, {47, 39}},
     {{54, 38}, {58, 30}}},
    {"forest", 70, 7, 7, 7, 3,
     {{1, 25}, {37, 37}, {12, 59}, {13, 60}, {9, 27}, {10, 28}, {14, 32}},
     {{8, 50}, {11, 29}, {15, 33}, {16, 58}, {38, 35}, {49, 42}, {40, 36}},
     {{68, 38}, {60, 36}, {71, 37}}},
    {"mountain", 70, 8, 9, 9, 5,
     {{1, 25}, {6, 48}, {7, 49}, {9, 27}, {9, 28}, {14, 32}, {12, 59}, {13, 60}},
     {{8, 50}, {11, 29}, {15, 33}, {16, 58}, {39, 34}, {38, 35}, {50, 43}, {42, 39}, {43, 39}},
     {{56, 39}, {59, 35}, {66, 51}, {67, 48}, {63, 61}}},
    {"swamp", 70, 3, 4, 4, 3,
     {{40, 36}, {37, 37}, {12, 58}},
     {{13, 59}, {38, 35}, {49, 42}, {44, 39}},
     {{51, 36}, {60, 36}, {62, 35}}},
    {"waste", 70, 5, 6, 6, 5,
     {{1, 25}, {4, 26}, {3, 62}, {12, 58}, {13, 59}},
     {{38, 35}, {48, 41}, {2, 25}, {43, 39}, {45, 39}, {46, 39}},
     {{55, 39}, {61, 35}, {62, 35}, {57, 35}, {69, 35}}},
    {"plain", 80, 15, 3, 3, 4,
     {{1, 25}, {4, 26}, {3, 62}, {6, 48}, {7, 49}, {14, 32}, {15, 33}, {9, 27}, {10, 28}, {9, 59}, {10, 60},
      {18, 51}, {19, 52}, {21, 54}, {22, 55}},
     {{8, 50}, {16, 58}, {11, 29}},
     {{66, 51}, {55, 39}, {70, 25}, {72, 39}}},
};

// ---- running templates ----------------------------------------------------------------

int32_t garrisoncount(const gcount_t& c, int32_t s) {
  // Wide arithmetic: the strength comes from the world's settings.
  auto lin = [s](int64_t a, int64_t b, int64_t d) -> int64_t { return d == 0 ? 0 : (a * s + b) / d; };
  const int64_t k = std::clamp<int64_t>(lin(c.ka, c.kb, c.kc), -30000, 30000);
  if (c.nc == 0) return static_cast<int32_t>(k + c.add);
  const int64_t n = std::clamp<int64_t>(lin(c.na, c.nb, c.nc), -30000, 30000);
  const int32_t dice = k == 1 ? openroll(static_cast<int32_t>(n))
                              : openrollsum(static_cast<int32_t>(n), static_cast<int32_t>(k));
  return dice + c.add;
}

namespace {

// 1 when the gang has a living current commander to give things to.
int32_t hasgangcom() { return gangcom >= 0 && gangcom < maxcoms && com[gangcom].unr >= 0; }

void runsteps(const gstep_t* st, int32_t lnr, int32_t s) {
  int32_t lastroll = -1;
  for (; st->op != gs_end; st++) {
    if (st->lo >= 0 && (lastroll < st->lo || lastroll > st->hi)) continue;
    int32_t type = st->mon;
    if (st->spread > 0 && (st->op == gs_gang || st->op == gs_units)) type += rnd(st->spread);
    switch (st->op) {
      case gs_gang: popgang(type, st->com, garrisoncount(st->n, s), indepknr, lnr); break;
      case gs_com: popcom(st->com, lnr); break;
      case gs_roll: lastroll = rnd(st->a); break;
      case gs_site: addfeat(lnr, st->text); break;
      case gs_knownsite: {
        const int32_t slot = addfeat(lnr, st->text);
        if (slot >= 0) land[lnr].knownfeature[slot] = 1;
        break;
      }
      default:
        // The rest belong to the current commander; none when the commander
        // table was full.
        if (!hasgangcom()) break;
        switch (st->op) {
          case gs_eq: addequip(st->a); break;
          case gs_guards: addbodyguards(type, garrisoncount(st->n, s)); break;
          case gs_squad: addgangsquad(type, garrisoncount(st->n, s)); break;
          case gs_units: addgangunits(type, garrisoncount(st->n, s)); break;
          case gs_item: additem(st->text, st->a); break;
          case gs_name: mystrncpy(com[gangcom].name, st->text, namelen); break;
          case gs_path: com[gangcom].paths[st->a] = static_cast<int8_t>(st->b); break;
          case gs_order: com[gangcom].cord = static_cast<uint8_t>(st->a); break;
          default: fatal("garrisontemplate: bad step");
        }
    }
  }
}

// With chance p a priest with equipment 1 and guards of type g, d(s/2) - 1.
void familypriest(int32_t p, int32_t g, int32_t lnr, int32_t s) {
  if (rnd(100) >= p) return;
  popcom(priest, lnr);
  if (!hasgangcom()) return;
  addequip(1);
  addbodyguards(g, garrisoncount(DH1, s));
}

void militia(const gmilitia_t& m, int32_t lnr, int32_t s) {
  familypriest(m.p, m.guard, lnr, s);
  popgang(m.a, m.com, garrisoncount(SM1D5, s), indepknr, lnr);
  popgang(m.b, m.com, garrisoncount(HD(5), s), indepknr, lnr);
  popgang(m.d, m.com, garrisoncount(HD(5), s), indepknr, lnr);
}

void horse(const ghorse_t& h, int32_t lnr, int32_t s) {
  familypriest(25, h.militia, lnr, s);
  popgang(h.militia, h.com, garrisoncount(SM1D5, s), indepknr, lnr);
  popgang(h.light, h.com, garrisoncount(HD(5), s), indepknr, lnr);
  popgang(h.heavy, h.com, garrisoncount(HD(5), s), indepknr, lnr);
}

void horsefoot(const ghorse_t& h, int32_t lnr, int32_t s) {
  familypriest(25, h.militia, lnr, s);
  popgang(h.light, h.com, garrisoncount(HD(5), s), indepknr, lnr);
  popgang(h.heavy, h.com, garrisoncount(HD(5), s), indepknr, lnr);
}

}  // namespace

void garrisontemplate(int32_t t, int32_t lnr, int32_t s) {
  fatalif(t < 1 || t >= garrisontemplates, "garrisontemplate: bad template");
  fatalif(lnr < 1 || lnr >= maxlands, "garrisontemplate: bad lnr");
  if (t >= 6 && t <= 16) {
    militia(garrisonmilitia[t - 6], lnr, s);
  } else if (t >= 18 && t <= 20) {
    horse(garrisonhorse[t - 18], lnr, s);
  } else if (t >= 21 && t <= 23) {
    horsefoot(garrisonhorsefoot[t - 21], lnr, s);
  } else {
    fatalif(garrisonsteps[t] == nullptr, "garrisontemplate: bad template");
    runsteps(garrisonsteps[t], lnr, s);
  }
}

// ---- choosers --------------------------------------------------------------------------

namespace {

// Offers a roll of 1000 to the data-defined table: 1 when it placed a row.
int32_t tabledgarrison(int32_t lnr, int32_t s) {
  const int32_t row = pickgarrison(rnd(1000), 1);
  if (row < 0 || s < 1) return 0;
  popgarrison(lnr, s, row);
  return 1;
}

void useentry(const gentry_t& e, int32_t lnr, int32_t s) {
  if (e.tmpl == gdeadtemplate) land[lnr].population = static_cast<uint16_t>(land[lnr].population / 4);
  if (s > 0) garrisontemplate(e.tmpl, lnr, s);
  land[lnr].poptype = e.poptype;
}

}  // namespace

void choosegarrison(int32_t chooser, int32_t lnr, int32_t s) {
  fatalif(chooser < 0 || chooser >= garrisonchoosers, "choosegarrison: bad chooser");
  fatalif(lnr < 1 || lnr >= maxlands, "choosegarrison: bad lnr");
  const gchooser_t& c = garrisonchooser[chooser];
  if (rnd(100) < c.commonlimit) {
    if (tabledgarrison(lnr, s)) return;
    useentry(c.common[rnd(c.ncommon)], lnr, s);
  } else if (rnd(100) >= 98) {
    useentry(c.rare[rnd(c.nrare)], lnr, s);
  } else {
    useentry(c.uncommon[rnd(c.uncommondraw)], lnr, s);
  }
}

void coastgarrison(int32_t lnr, int32_t s) {
  fatalif(lnr < 1 || lnr >= maxlands, "coastgarrison: bad lnr");
  rnd(100);
  if (tabledgarrison(lnr, s)) return;
  rnd(1);
  useentry({int8_t(gcoasttemplate), int8_t(gcoastpoptype)}, lnr, s);
}

void placegarrison(int32_t lnr, int32_t s) {
  fatalif(lnr < 1 || lnr >= maxlands, "placegarrison: bad lnr");
  const uint32_t t = landgeo[lnr].terrain;
  if (t & ter_sea) return choosegarrison(gch_sea, lnr, s);
  if (lic(lnr) && rnd(100) < 5) return coastgarrison(lnr, s);
  if (t & ter_farm) return choosegarrison(gch_farm, lnr, s);
  if (t & ter_forest) return choosegarrison(gch_forest, lnr, s);
  if (t & ter_mountain) return choosegarrison(gch_mountain, lnr, s);
  if (t & ter_swamp) return choosegarrison(gch_swamp, lnr, s);
  if (t & ter_waste) return choosegarrison(gch_waste, lnr, s);
  choosegarrison(gch_plain, lnr, s);
}
