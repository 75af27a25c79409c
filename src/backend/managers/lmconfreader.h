#ifndef LMCONFREADER_H
#define LMCONFREADER_H

#include <cstddef>

#include <swconfig.h>

/// Reads a configuration file (a work's ".conf") with one read, into the
/// sections sword::SWConfig gives for it: the library reads such a file with
/// a seek and a read for every line.
class LmConfReader {
public:
    /// The configuration sword::SWConfig(fileName) would make: the same
    /// sections and file name, so that save() and load() work as on it.
    static sword::SWConfig* load(const char* fileName);

    /// Parses data into sections as the library parses a file of that text.
    /// False where the library's result rests on memory its read did not
    /// fill (blanks up to the end of one of its reads, at the start of a
    /// line); sections are then incomplete.
    static bool parse(const char* data, std::size_t size, sword::SectionMap& sections);
};

#endif
