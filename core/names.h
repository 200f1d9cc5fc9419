// Names of new commanders.
#pragma once

#include <cstdint>

// Writes a name for a new commander of monster type mnr into buffer (at most
// 31 characters and the terminator): a name of the type's name list, or the
// fixed name of a unique being. Always one draw of rnd. Fatal
// "randomname: bad mtype" outside 0..2499, "bad nametype" for a bad list.
void randomname(int32_t mnr, char* buffer);

// The name list (0..28) that randomname draws from for mnr, before the
// unique names.
int32_t nametype(int32_t mnr);
