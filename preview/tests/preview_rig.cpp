#include "preview/tests/preview_rig.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace raken::preview::tests {

namespace {

std::vector<std::string> environmentOf(const TempFolder& disc, const std::vector<std::string>& extra) {
    std::vector<std::string> environment{"RAKEN_DRIVE_E=" + disc.path(), "TZ=UTC"};
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

}  // namespace

ProgramResult runPreview(const TempFolder& disc, const TempFolder& work, std::vector<std::string> arguments,
                         std::vector<std::string> extraEnvironment) {
    return raken::tests::runProgram({.program = raken::tests::binFolder() + "/raken-preview",
                                     .workingFolder = work.path(),
                                     .environment = environmentOf(disc, extraEnvironment),
                                     .input = "",
                                     .arguments = std::move(arguments)});
}

ProgramResult runLogger(Logger logger, const TempFolder& disc, const TempFolder& work, const std::string& drive,
                        const std::string& subdir) {
    const std::string answers = logger == Logger::catalog ? drive + "\r\nLIB\r\n" + subdir + "\r\nkeyword\r\nsysop\r\n"
                                                          : drive + "\r\n" + subdir + "\r\nkeyword\r\nsysop\r\nLIB\r\n";
    return raken::tests::runProgram(
        {.program = raken::tests::binFolder() + (logger == Logger::catalog ? "/raken10" : "/raken25"),
         .workingFolder = work.path(),
         .environment = environmentOf(disc, {}),
         .input = answers});
}

std::vector<std::string> loggedNames(const std::string& loginScript) {
    std::vector<std::string> names;
    const std::string start = "LOGIN LIB\\";
    std::size_t at = 0;
    while (at < loginScript.size()) {
        std::size_t end = loginScript.find("\r\n", at);
        if (end == std::string::npos) end = loginScript.size();
        const std::string line = loginScript.substr(at, end - at);
        if (line.starts_with(start)) names.push_back(line.substr(start.size()));
        at = end + 2;
    }
    return names;
}

std::vector<TsvLine> tsvLinesOf(const std::string& output) {
    std::vector<TsvLine> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
            fields.push_back(line.substr(at, tab - at));
        }
        fields.push_back(line.substr(at));
        if (fields.size() != 4) {
            lines.push_back({"BAD", "", "", line});
            continue;
        }
        lines.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return lines;
}

std::vector<std::string> namesWithStatus(const std::vector<TsvLine>& lines, const std::string& status) {
    std::vector<std::string> names;
    for (const TsvLine& line : lines) {
        if (line.status == status) names.push_back(line.name);
    }
    return names;
}

std::map<std::string, std::string> filesBelow(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), folder.path()).string();
        files[relative] = folder.read(relative);
    }
    return files;
}

}  // namespace raken::preview::tests
