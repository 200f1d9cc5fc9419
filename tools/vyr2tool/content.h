// vyr2tool content: placeholder and balance reports on the compiled-in armies.
#pragma once

#include <string>
#include <vector>

// "content --placeholders" or "content --report"; argv[0] is "content".
int tool_content(int argc, char** argv);

// Every placeholder row that a rule or a list can reach, one description each.
std::vector<std::string> content_placeholders();

// The report of one nation's recruitables (nation row 0..17).
std::string content_nationreport(int nat);

// The strength figure of a monster type that the report prints.
int content_strength(int mnr);
