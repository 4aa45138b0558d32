// A folder of a test's own under /tmp, removed with all it holds when the test is done, so
// that a test run from the repository (or anywhere) leaves nothing behind it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchDir {
public:
    explicit ScratchDir(const char* what = "orv-test") {
        std::string pattern = std::string("/tmp/") + what + ".XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) ADD_FAILURE() << "cannot make a scratch folder " << pattern;
        else path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    // The path of `name` inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
