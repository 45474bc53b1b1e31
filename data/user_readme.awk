# The README's part for users, for the package's documentation: the title
# and its first paragraph (not the pictures, which stay in the source),
# then the sections on running the program, its keys, its exit status and
# troubleshooting. Usage: awk -f user_readme.awk README.md
/^# / { section = "title"; print; next }
/^## / {
  section = ($0 == "## Running it" || $0 == "## Keys" || $0 == "## Exit status" || $0 == "## Troubleshooting") ? "kept" : ""
}
section == "title" && /^\|/ { section = "" }
section != "" { print }
