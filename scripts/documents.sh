#!/usr/bin/env bash
# Renders a page of each document with every box at its limit in the widest
# capitals, as PNG files for a person to look at.
#   scripts/documents.sh [BUILD_DIR] [OUT_DIR] [LETTER]
set -euo pipefail
build=${1:-build}
out=${2:-documents}
letter=${3:-W}
tool="$build/bin/tallyman-data"
mkdir -p "$out"
file="$out/limits.mdb"
rm -f "$file"
"$tool" create "$file" --demo >/dev/null

# The invoiced quote with the most lines, its customer and the company, every text box filled to its size.
number=$(python3 - "$file" "$letter" <<'PY'
import re, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
letter = sys.argv[2]
number, customer = db.execute(
    "SELECT QuoteNum, customerID FROM quotes WHERE Invoiced <> 0 ORDER BY ItemTop DESC LIMIT 1").fetchone()
def fill(table, where, skip):
    for _, name, kind, *_ in db.execute(f"PRAGMA table_info({table})").fetchall():
        size = re.match(r"VARCHAR\((\d+)\)", kind or "", re.I)
        if size and name not in skip:
            db.execute(f"UPDATE {table} SET {name} = ? {where}", (letter * int(size.group(1)),))
account = letter * 20
db.execute("INSERT OR IGNORE INTO AccountNames (Name) VALUES (?)", (account,))
fill("Admin", "", set())
fill("customers", f"WHERE CustomerID = {customer}", {"Margin", "AcctName"})
db.execute(f"UPDATE customers SET AcctName = ? WHERE CustomerID = {customer}", (account,))
fill("quotes", f"WHERE QuoteNum = {number}", {"Margin", "Comments"} | {f"Line{k}" for k in range(25)})
db.commit()
print(number)
PY
)

for paper in letter a4; do
  "$tool" pdf "$file" "$number" "$out/quotation-$paper.pdf" --paper "$paper"
  "$tool" pdf "$file" "$number" "$out/invoice-$paper.pdf" --invoice --paper "$paper"
  for kind in 1 3 8; do
    "$tool" report "$file" "$kind" --pdf "$out/report$kind-$paper.pdf" --paper "$paper"
  done
done
for pdf in "$out"/*.pdf; do
  pdftoppm -png -r 100 -f 1 -l 1 -singlefile "$pdf" "${pdf%.pdf}"
done
echo "pages in $out/*.png"
