// Proclamations that announce a new global enchantment to every nation.
#include "host/proclamations.h"

// Each text continues the heading of the message; an exhortation starts its
// own paragraph after the text.
const proclamation_t proclamations[] = {
  // ench, text, args, exhort, exargs
  {14,
   "%s, %s, has been scorned for too long. From this day the heavens carry the anger of %s, and lightning "
   "will fall on every land that turns its back on the people of %s.",
   "GTGN",
   "\n\nQuell the fury of %s before your own flock loses faith. Your priests cannot preach to the ashes that "
   "the wrath of %s leaves behind.",
   "GG"},
  {15,
   "%s, %s, has laid an enchantment upon the sky itself. Nothing beneath the heavens stays hidden any longer, "
   "for the sky now watches on behalf of %s.",
   "GTG",
   "\n\nEvery army and every secret of yours lies open to the watchers of %s. Blind the ever-present eyes of %s "
   "before they find what you would keep from them.",
   "NG"},
  {16,
   "The seers of %s foretold it, and %s, %s, has made it so: the four winds are unbound. The north wind howls "
   "for %s, the south wind rages for %s, and the winds of east and west bow to none but %s.",
   "NGTNNN",
   "\n\nStill the winds and prove the prophets of %s wrong.",
   "N"},
  {17,
   "%s, %s, has caught an ember of the fire that once fell from the sun and kindled it anew. The pyre of %s "
   "will not die down, and all the world will feel the heat of %s.",
   "GTGG",
   "\n\nQuench the sun-born fire of %s! No flame should burn for %s alone, and the ashes must tell of the folly "
   "of %s.",
   "GGG"},
  {20,
   "The forge of the ancient ruler of all things stands again. %s has lit its hearth, and weapons of wonder now "
   "take shape under the hammer of %s, %s.",
   "GGT",
   "\n\nThe forge must be destroyed before %s arms the world against you. Scatter the anvils of %s and leave the "
   "smiths of %s with cold coals.",
   "GGN"},
  {24,
   "In the deep woods of %s the vine folk have gathered before %s. They have sworn fealty to %s, %s, and the "
   "forest itself will rise at the god's command.",
   "NGGT",
   "\n\nShatter the pact between god and forest before the trees march on your lands.",
   ""},
  {27,
   "%s, %s, has blessed the chosen people of %s. By the will of %s the land of %s now flows with milk and "
   "honey, and none there shall hunger while %s reigns.",
   "GTNGNG",
   "\n\nProve that the abundance of %s is fleeting and the gift of %s a passing thing.",
   "NG"},
  {30,
   "The faithful of %s shall live long and healthy lives, for %s, %s, has granted them strength against "
   "sickness and age.",
   "NGT",
   "\n\nThe soldiers of %s no longer fall to fever and old wounds. Put an end to the unseemly generosity of %s.",
   "NG"},
  {33,
   "%s, %s, the black lamb upon the %s, has opened the well of misery. From the depths beneath %s, plague and "
   "grief rise at the bidding of %s.",
   "GTRNG",
   "\n\nDestroy the well of misery before its waters reach your people.",
   ""},
  {35,
   "The mines of %s overflow, for the earth gives up its hidden treasures to the faithful of %s, %s.",
   "NGT",
   "\n\nSend the riches back into the deep, and let %s find the mountains closed.",
   "G"},
  {41,
   "%s has hurled a ball of fire into the sky above %s. A second sun now rivals the first, and all who look "
   "upon it know the might of %s.",
   "GNT",
   "\n\nDispel the merciless light of %s before the fields wither under the twin suns of %s.",
   "GG"},
  {42,
   "%s, %s, has struck a bargain with the lower hells. Devils now stalk the dreams of all who stand against %s.",
   "GTG",
   "\n\nNo one sleeps safely while %s keeps its infernal pact. Tear apart the compact of %s before the devils of "
   "%s come for you in the night, and make %s pay the price the hells demand.",
   "NGGG"},
  {44,
   "%s, %s, has woken the ancient frost giants from their long sleep beneath the glaciers.",
   "GT",
   "\n\nStop them before every hope is buried under snow.",
   ""},
  {46,
   "\n\n%s has named the oak in the sacred grove of %s the heart of the world. Its roots reach into every land, "
   "and the god, %s, watches over it as over %s own child.",
   "GNTP",
   "\n\nThe oak must burn, and the pride of %s with it.",
   "G"},
  {47,
   "%s, %s, has opened the maw of the sea. A whirling maelstrom now draws the riches of the world into the "
   "deep, down to the feet of its master.",
   "GT",
   "\n\nClose the maw of %s, or all the wealth of the world will flow to %s, and you will end your days in "
   "chains before %s upon the %s.",
   "GNGR"},
  {48,
   "%s, %s, has drilled a well into an artery of the earth, and the blood of the earth now wells up from the "
   "depths.",
   "GT",
   "\n\nClose the wound of the mother before %s bleeds her dry.",
   "G"},
  {49,
   "%s, %s, has opened the gale gate. Storm and hurricane pass through it to pay homage to their new lord.",
   "GT",
   "\n\nClose the gale gate before the winds answer to no one else.",
   ""},
  {51,
   "Men of metal now march through %s. %s, %s, has marshalled an army of clockwork soldiers to guard the "
   "god's lands.",
   "NGT",
   "\n\nUnravel the foul magic of %s and let the metal men of %s rust where they stand.",
   "GG"},
  {53,
   "Nothing in %s is what it seems. %s has bent the unreal to a single will, and every mirage now serves %s, %s.",
   "NGGT",
   "\n\nProve the flimsiness of the illusions of %s and show the world that the might of %s is only smoke.",
   "GN"},
  {55,
   "%s, %s, has mastered growth and decay alike. The dead of %s rise again, bound and borne by living vines.",
   "GTN",
   "\n\nRip the enchantment of %s to shreds and let the dead rest.",
   "G"},
  {56,
   "The priests of %s have offered the sun to the shadow hell, and %s, %s, has accepted the gift. Darkness "
   "covers the land, and %s rules a world without light from the %s.",
   "NGTGR",
   nullptr,
   ""},
  {57,
   "%s, %s, has polluted the wellsprings of magic with an impure sacrifice. What %s has done cannot be hidden: "
   "the power of every mage is tainted.",
   "GTp",
   "\n\nPurify the world with the blood of %s. Let the priests of %s see the fall of %s, and the wellsprings "
   "will run clean once %s is gone.",
   "GNGG"},
  {75,
   "%s has blown the horn of the hunt. The lord of %s, %s, rides out, and the whole world is the quarry.",
   "GNT",
   "\n\nSilence the horn and mount the Hunter's head above your %s, or the hounds of %s will run you down.",
   "rN"},
};
static_assert(sizeof(proclamations) / sizeof(proclamations[0]) == nproclamations);

const proclamation_t* findproclamation(int32_t n) {
  for (const proclamation_t& p : proclamations)
    if (p.ench == n) return &p;
  return nullptr;
}
