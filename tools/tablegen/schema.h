// tablegen: the tables it knows, their field keywords and C field names.
// Fields are listed in the order of the record in core/tables.h, because the
// generated rows use designated initialisers.
#pragma once

#include <string>

enum fieldkind {
  fk_name,    // the text after the row number on the row's header line
  fk_int,     // one number (or a reference)
  fk_str,     // the rest of the line as text ("\n" is a line break)
  fk_flags,   // flag names or numbers, ORed
  fk_array,   // comma-separated numbers or references, repeated lines append
  fk_pair,    // "kind value" per line, into two parallel arrays
  fk_floats,  // blank-separated decimal numbers
};

struct flagdef {
  const char* name;
  unsigned long long bits;
};

struct fielddef {
  const char* key;       // keyword in the data files
  fieldkind kind;
  const char* cname;     // C field name
  const char* cname2;    // second array of a pair
  int count;             // array length
  long long def;         // value when absent (arrays: padded with it)
  const char* reftable;  // plain names in this field refer to that table
  const flagdef* flags;
  const char* strdef;    // text when absent
  int noemit;            // resolved and checked but not a record field
};

struct tableschema {
  const char* name;      // table keyword and C array name
  const char* ctype;
  const char* capname;   // capacity constant
  int cap;
  int first;             // first row the data may define
  int namelen;           // 0 = pointer, else char[namelen]
  bool needname;
  bool uniquenames;      // looked up by name: names unique, case folded
  bool hasend;
  const char* endrow;
  std::string (*placeholder)(int nr);
  const fielddef* fields;
  int special;           // 1 string list, 2 number list; 3 written by texts.cpp,
                         // 4 the same with rows keyed by number (gaps allowed)
};

extern const tableschema schemas[];
