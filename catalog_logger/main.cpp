// raken10, the catalog logger: logs the files of one CD-ROM directory that its
// description catalog names into a login script for the BBS file library.

#include "about/about.h"
#include "catalog_logger/catalog_run.h"
#include "common/start/program_start.h"

namespace {

constexpr raken::about::ProgramAbout about{
    .name = "raken10",
    .usage =
        "Usage: raken10\n"
        "       raken10 --help | --version\n"
        "\n"
        "The catalog logger. Asks five questions (the CD-ROM drive letter, the LIB\n"
        "name, the subdirectory, a keyword, the uploader), has COMMAND.COM list that\n"
        "subdirectory of the disc into <SUBDIR>.DIR, and writes the login script\n"
        "<SUBDIR>.LOG in the current folder: a record for each listed file that the\n"
        "catalog <first three letters of SUBDIR>.CAT describes. The answers are typed\n"
        "at the terminal, or read from standard input as lines ending in CR LF.\n",
    .driveEnvironment = true,
    .manualPage = "raken10",
};

}  // namespace

int main(int argc, char** argv, char** envp) {
    return raken::start::startProgram(about, raken::catalog_logger::moduleName, raken::catalog_logger::runCatalogLogger,
                                      argc, argv, envp);
}
