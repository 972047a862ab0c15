// Why a Scala file, a part list or a tuning set cannot be used, in the program's language: the resources'
// words filled with the values the core gives for each kind of fault.
#ifndef SONOREL_APP_TEMPERAMENT_WORDS_H
#define SONOREL_APP_TEMPERAMENT_WORDS_H

#include <string>

#include "temper/parts.h"
#include "temper/scala_reader.h"
#include "temper/tuning_set.h"

std::string ScalaRefusalText(const ScalaScale& scale);
std::string PartListRefusalText(const PartListReading& reading);
std::string TuningRefusalText(const TuningSet& set);

#endif
