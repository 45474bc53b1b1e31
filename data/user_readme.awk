# The README's part for users, for the package's documentation: the title
# and its first paragraph (not the pictures, which stay in the source),
# then the sections on running the program, its keys, its exit status and
# troubleshooting, or those named in `sections` ("A|B": the Windows zip's).
# Usage: awk [-v sections='On Windows|Keys'] -f user_readme.awk README.md
BEGIN {
  if (sections == "") sections = "Running it|Keys|Exit status|Troubleshooting"
  count = split(sections, names, "|")
  for (i = 1; i <= count; i++) kept["## " names[i]] = 1
}
/^# / { section = "title"; print; next }
/^## / { section = ($0 in kept) ? "kept" : "" }
section == "title" && /^\|/ { section = "" }
section != "" { print }
