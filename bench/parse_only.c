/* The floor of a COMMAND.COM start: a static program that only parses its
 * command line (/C and the tail joined, its first word found) and exits. */
#include <string.h>

int main(int argc, char** argv) {
    char tail[256] = "";
    size_t length = 0;
    for (int i = 1; i < argc; ++i) {
        size_t part = strlen(argv[i]);
        if (length + part + 1 >= sizeof tail) return 1;
        memcpy(tail + length, argv[i], part);
        length += part;
        tail[length++] = ' ';
    }
    tail[length] = '\0';
    if (strncmp(tail, "/C ", 3) != 0 && strncmp(tail, "/c ", 3) != 0) return 1;
    return strcspn(tail + 3, " >") == 0;
}
