/*
 * Turns a POSIX error number into the C library's message for it.
 */
#include <cstring>
#include <string>

#include "files/file_error.h"

std::string SystemReason(int code) { return std::strerror(code); }
