// The options of sonorel-cli as one table: each row names an option, the values it takes, the mode it
// chooses, how its values are read and its entry in --help. A new option is one new row.
#ifndef SONOREL_CLI_OPTION_TABLE_H
#define SONOREL_CLI_OPTION_TABLE_H

#include <string>
#include <vector>

#include "cli/options.h"

// Values up to the next option, at least one (the songs of --into).
const int AnyValues = -1;

// An option as given, with its values, before their meaning is looked at.
struct GivenOption {
  std::string name;
  std::vector<std::string> values;
};

struct CliOptionRow {
  const char* name;       // "--hz"
  const char* alias;      // another spelling ("-h"), or nullptr
  const char* arguments;  // the values as --help names them ("VALUE", "FROM TO STEP"), "" for none
  int values;             // how many: 0, 1, 3 or AnyValues
  CliMode mode;           // the mode it chooses, or CliMode::None
  // Stores the values in options; false with a one-line message when they are unusable.
  bool (*read)(const GivenOption& given, CliOptions& options, std::string& error);
  const char* group;  // the heading of its part of --help ("Pitch:"; "" for the closing part)
  const char* help;   // its --help lines, "\n" between them
};

extern const CliOptionRow CliOptionRows[];
extern const int CliOptionCount;

// The row of an option name or alias; null for an unknown one.
const CliOptionRow* FindCliOption(const std::string& name);

// The option list of --help: the rows in table order under their group headings.
std::string OptionHelpText();

#endif
