/* The floor of raken-catalog's DIZ pass: the plainest C program that lists a
 * folder, opens each archive with libarchive (linked in, every ZIP reader it
 * has, the archive opened by its file name) and reads its FILE_ID.DIZ, up to
 * 64 KiB of it. It writes one line per file with the DIZ's first bytes, as
 * the drafter writes one catalog line, and nothing else.
 *
 *   diz_floor FOLDER
 */

#include <archive.h>
#include <archive_entry.h>

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

static char diz[64 * 1024];

static long dizOf(const char* path) {
    struct archive* archive = archive_read_new();
    struct archive_entry* entry;
    long length = -1;
    archive_read_support_format_zip(archive);
    if (archive_read_open_filename(archive, path, 16 * 1024) == ARCHIVE_OK) {
        while (archive_read_next_header(archive, &entry) == ARCHIVE_OK) {
            if (strcasecmp(archive_entry_pathname(entry), "FILE_ID.DIZ") != 0) continue;
            length = (long)archive_read_data(archive, diz, sizeof diz);
            break;
        }
    }
    archive_read_free(archive);
    return length;
}

int main(int argc, char** argv) {
    char path[4096];
    DIR* folder;
    struct dirent* file;
    if (argc != 2 || (folder = opendir(argv[1])) == NULL) return 2;
    while ((file = readdir(folder)) != NULL) {
        long length;
        if (file->d_name[0] == '.') continue;
        snprintf(path, sizeof path, "%s/%s", argv[1], file->d_name);
        length = dizOf(path);
        printf("%-12s %.45s\n", file->d_name, length > 0 ? diz : "");
    }
    closedir(folder);
    return 0;
}
