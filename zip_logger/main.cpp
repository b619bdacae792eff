// raken25, the ZIP logger: logs the ZIP files of one CD-ROM directory that its
// catalog in \raken\ describes into a login script for the BBS file library.

#include "about/about.h"
#include "common/start/program_start.h"
#include "zip_logger/zip_run.h"

namespace {

constexpr raken::about::ProgramAbout about{
    .name = "raken25",
    .usage =
        "Usage: raken25\n"
        "       raken25 --help | --version\n"
        "\n"
        "The ZIP logger. Asks five questions (the CD-ROM drive letter, the\n"
        "subdirectory, a keyword, the uploader, the LIB name), has COMMAND.COM list\n"
        "that subdirectory of the disc into <SUBDIR>.DIR, and writes the login script\n"
        "<SUBDIR>.LOG in the current folder: a record for each listed ZIP file that\n"
        "the catalog \\raken\\<first three letters of SUBDIR>.cat on the current drive\n"
        "names, letter case counting. The answers are typed at the terminal, or read\n"
        "from standard input as lines ending in CR LF.\n",
    .driveEnvironment = true,
    .manualPage = "raken25",
};

}  // namespace

int main(int argc, char** argv, char** envp) {
    return raken::start::startProgram(about, raken::zip_logger::moduleName, raken::zip_logger::runZipLogger, argc, argv,
                                      envp);
}
