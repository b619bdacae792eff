/* The sequential floor of a listing: the plainest C program that does what
 * DIR does with a folder's entries, one thing after the other: readdir, one
 * fstatat each, one sort of the names, and one line each (name, size, local
 * date and time) written through stdio into a file. Arguments: the folder,
 * the file to write. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

struct entry {
    char name[256];
    long long size;
    time_t modified;
};

static int byName(const void* a, const void* b) {
    return strcmp(((const struct entry*)a)->name, ((const struct entry*)b)->name);
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    DIR* folder = opendir(argv[1]);
    FILE* out = fopen(argv[2], "w");
    if (folder == NULL || out == NULL) return 1;
    size_t count = 0, room = 1024;
    struct entry* entries = malloc(room * sizeof *entries);
    struct dirent* found;
    while ((found = readdir(folder)) != NULL) {
        if (strcmp(found->d_name, ".") == 0 || strcmp(found->d_name, "..") == 0) continue;
        struct stat status;
        if (fstatat(dirfd(folder), found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (count == room) entries = realloc(entries, (room *= 2) * sizeof *entries);
        struct entry* entry = &entries[count++];
        strcpy(entry->name, found->d_name);
        entry->size = status.st_size;
        entry->modified = status.st_mtime;
    }
    qsort(entries, count, sizeof *entries, byName);
    for (size_t i = 0; i < count; ++i) {
        struct tm when;
        localtime_r(&entries[i].modified, &when);
        fprintf(out, "%-12s %10lld %02d-%02d-%02d %2d:%02d\r\n", entries[i].name, entries[i].size, when.tm_mon + 1,
                when.tm_mday, when.tm_year % 100, when.tm_hour, when.tm_min);
    }
    free(entries);
    closedir(folder);
    return fclose(out) == 0 ? 0 : 1;
}
