# What a user might write in place of raken10 for one folder, as a shell
# pipeline: the folder's names from ls, sorted, joined with the catalog keyed
# by its row names, and the records made by awk. Like the Python script it
# lacks the 8.3 names, the resume search and every refusal. Run with bash;
# arguments: folder, catalog, login script, LIB name, keyword, uploader.
export LC_ALL=C
tab=$(printf '\t')
join -t "$tab" <(ls "$1" | tr a-z A-Z | sort) <(awk -v OFS="$tab" '{
    sub(/\r$/, ""); row = substr($0 sprintf("%79s", ""), 1, 79); key = substr(row, 1, 13)
    if (i = index(key, " ")) key = substr(key, 1, i - 1)
    print toupper(key), row }' "$2" | sort -t "$tab" -k1,1) |
awk -F "$tab" -v lib="$4" -v keyword="$5" -v uploader="$6" '{
    printf "LOGIN %s\\%s\r\nSHORT=%s\r\nLONG=%s\r\nSTATUS=A\r\nFROM=%s\r\nKEYWORD=%s\r\n",
        toupper(lib), $1, toupper(substr($2, 34)), toupper(substr($2, 24)), uploader, keyword }' >"$3"
