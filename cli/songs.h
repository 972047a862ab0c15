// --into: the tune written into existing songs, one report per song; a song that fails does not stop the
// others.
#ifndef SONOREL_CLI_SONGS_H
#define SONOREL_CLI_SONGS_H

#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"
#include "engine/tune.h"
#include "song/song_writer.h"
#include "temper/tuning_set.h"

// Writes the tuning set of every result (one per format, in turn: WriteSongTunings) into every song of
// options.songPaths, or only plans with --dry-run; prints a line per song and format (and one for its
// scale tuning, and its warnings) or, with --json, an array of objects. Returns ExitDone when every song
// was done, ExitUsage when any failed.
int WriteIntoSongs(const CliOptions& options, const std::vector<CommittedTune>& results,
                   const std::vector<TuningSet>& sets, std::FILE* out, std::FILE* err);

#endif
