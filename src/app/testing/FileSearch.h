#pragma once
// Finding a file below the current folder by a caller's test, and checking that
// a file can be opened.
#include <string>

// The test a folder search puts to each file: its name (without folder), asked
// while the current folder is the one that holds it.
class FPFileSpecCriteria {
public:
    virtual ~FPFileSpecCriteria() = default;
    virtual bool Accept(const std::string& fileName) = 0;
};

// Searches the current folder and every folder below it, depth first in the
// listing's order, for the first file the criterion accepts; stores its full
// path. Symbolic links are neither followed nor offered, and the search goes
// 32 folders deep at most. The current folder is the same afterwards.
bool FindFileInFolders(std::string& path, FPFileSpecCriteria& criteria);

// True, with the path stored, when the file at the path can be opened for reading.
bool TryOpenFile(std::string& outPath, const std::string& path);
