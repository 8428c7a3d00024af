#!/usr/bin/env bash
# Builds and runs the benchmarks and prints one table: each action measured in the
# program beside its floor (the leanest correct read of the same rows through SQLite's
# own interface, the engine's own command, a plain Qt program, or the core call a window
# action makes), their ratio, the goal and whether it is met.
#
# A row's two figures come from one process: each benchmark program runs its
# repetitions of every benchmark shuffled together (program and floor take turns rep
# by rep), and a row shows the median of those repetitions and their min-max. The
# ratio is that of the medians, "near" within 10 % of the goal either side (where a
# second run may land on the other side). Start-up alternates whole processes the same way.
#
# The goals are measured on files the data tool makes (support/bigfile.h: 99,999
# quotes, the most the program numbers, with 10,000 and 50,000 for growth), kept in
# $TALLYMAN_BENCH_DIR (default /tmp/tallyman-bench) once made; delete one to make it
# again. Rows named "stress" use a 1M-quote file the program never makes; they have no
# goal. The eight copies write for $STRESS_SECONDS (default 60); the memory figures come
# from a process of their own, run once. $BENCH_REPS scales every program's
# repetitions (default 1). Benchmarks time nothing in CI: this script is run by hand.
#
# The server rows run on a throwaway PostgreSQL 15 cluster this script starts (as root,
# the server running as `postgres`, listening only on a Unix socket in a temporary
# folder, port $BENCH_PGPORT, default 54340) with its writes synced to disk, so the
# write figures are honest; it is stopped at the end, even when a benchmark fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
export QT_QPA_PLATFORM=offscreen
stress=${STRESS_SECONDS:-60}
scale=${BENCH_REPS:-1}

# program | repetitions | least seconds of one repetition: many short repetitions, so
# that program and floor share the machine's quiet and busy spells alike
programs='bench_catalogue|25|0.02
bench_customers|21|0.02
bench_customerreads|31|0.02
bench_import|9|0.02
bench_inventory|21|0.02
bench_reports|9|0.02
bench_tools|3|0
bench_startup|31|0.05
bench_writes|9|0.1
bench_charts|5|0.02
bench_server|9|0.02'
benches=()
while IFS='|' read -r b _ _; do benches+=("$b"); done <<<"$programs"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYMAN_TESTS=ON >/dev/null
cmake --build build -j"${BENCH_JOBS:-$(nproc)}" --target "${benches[@]}" bench_copies bench_memory tallyman-data >/dev/null

out=build/bench
mkdir -p "$out"

# The benchmarks' server and a profile for each of its databases (support/serverdata.h).
pgbin=/usr/lib/postgresql/15/bin
pgdir=$(mktemp -d /tmp/tallyman-bench-pg.XXXXXX)
pgport=${BENCH_PGPORT:-54340}
pgstop() {
  runuser -u postgres -- "$pgbin/pg_ctl" stop -w -D "$pgdir/data" -m fast >/dev/null 2>&1 || true
  rm -rf "$pgdir"
}
trap pgstop EXIT
chmod 0755 "$pgdir"
chown postgres: "$pgdir"
runuser -u postgres -- "$pgbin/initdb" -D "$pgdir/data" -A trust -U "$(id -un)" -E UTF8 --locale=C.UTF-8 \
  >"$out/pg-initdb.log" 2>&1 || { cat "$out/pg-initdb.log" >&2; exit 1; }
runuser -u postgres -- "$pgbin/pg_ctl" start -w -t 60 -D "$pgdir/data" -l "$pgdir/server.log" \
  -o "-k $pgdir -p $pgport -c listen_addresses='' -c fsync=on -c max_connections=100" >/dev/null ||
  { cat "$pgdir/server.log" >&2; exit 1; }
export TALLYMAN_BENCH_SERVER=$pgdir/profiles
mkdir -p "$TALLYMAN_BENCH_SERVER"
for db in big write-program write-floor stress; do
  name=tly_${db//-/_}
  "$pgbin/createdb" -h "$pgdir" -p "$pgport" "$name"
  printf 'host = %s\nport = %s\ndbname = %s\nuser = %s\n' "$pgdir" "$pgport" "$name" "$(id -un)" \
    >"$TALLYMAN_BENCH_SERVER/$db.tlyserver"
done
while IFS='|' read -r b reps least; do
  echo "running $b..." >&2
  build/bin/"$b" --benchmark_format=console --benchmark_color=false \
    --benchmark_repetitions=$((reps * scale)) --benchmark_enable_random_interleaving=true \
    --benchmark_min_time="$least" >"$out/$b.txt" 2>"$out/$b.log" || {
    echo "$b failed, see $out/$b.log" >&2
    exit 1
  }
done <<<"$programs"
echo "running bench_copies for ${stress} s..." >&2
TALLYMAN_STRESS_SECONDS=$stress build/bin/bench_copies --benchmark_format=console --benchmark_color=false \
  >"$out/bench_copies.txt" 2>"$out/bench_copies.log" || {
  echo "bench_copies failed, see $out/bench_copies.log" >&2
  exit 1
}
echo "running bench_memory..." >&2
build/bin/bench_memory --benchmark_format=console --benchmark_color=false \
  >"$out/bench_memory.txt" 2>"$out/bench_memory.log" || {
  echo "bench_memory failed, see $out/bench_memory.log" >&2
  exit 1
}

# action | program:measured | program:floor | goal (ratio at most; "-": a stress row,
# no goal). Both figures of a row must come from the same program (one run).
# "SQLite" is the leanest read of the same rows through SQLite's own interface, on a
# connection set up as the program's.
pairs='
catalogue of 5,000 items: window vs core|bench_catalogue:bmCatalogueCategoryFill|bench_catalogue:bmCoreCatalogueCategory|2
customer search 0: window vs core|bench_customers:bmWindowFind/0|bench_customers:bmCoreFind/0|2
customer search 1: window vs core|bench_customers:bmWindowFind/1|bench_customers:bmCoreFind/1|2
customer search 2: window vs core|bench_customers:bmWindowFind/2|bench_customers:bmCoreFind/2|2
customer search 0: first in a new window vs warm|bench_customers:bmWindowFirstFind/0|bench_customers:bmWindowFind/0|1.5
customer search 1: first in a new window vs warm|bench_customers:bmWindowFirstFind/1|bench_customers:bmWindowFind/1|1.5
customer search 2: first in a new window vs warm|bench_customers:bmWindowFirstFind/2|bench_customers:bmWindowFind/2|1.5
customer search by company: core vs SQLite|bench_customerreads:bmCoreSearch/0|bench_customerreads:bmSqliteSearch/0|1.5
customer search by last name: core vs SQLite|bench_customerreads:bmCoreSearch/1|bench_customerreads:bmSqliteSearch/1|1.5
customer search by city: core vs SQLite|bench_customerreads:bmCoreSearch/2|bench_customerreads:bmSqliteSearch/2|1.5
customer search by number: core vs SQLite|bench_customerreads:bmCoreSearch/3|bench_customerreads:bmSqliteSearch/3|1.5
customer search by account: core vs SQLite|bench_customerreads:bmCoreSearch/4|bench_customerreads:bmSqliteSearch/4|1.5
customer search by quote number: core vs SQLite|bench_customerreads:bmCoreSearch/5|bench_customerreads:bmSqliteSearch/5|1.5
quote list of a 500-quote customer: core vs SQLite|bench_customerreads:bmCoreQuoteList|bench_customerreads:bmSqliteQuoteList|1.5
loading a 25-line quote: core vs SQLite|bench_customerreads:bmCoreLoadQuote|bench_customerreads:bmSqliteLoadQuote|1.5
choosing a 500-quote customer: window vs core|bench_customers:bmWindowChooseCustomer|bench_customers:bmCoreChooseCustomer|2
unpaid invoices (30 days), 10,000 quotes: core vs SQLite|bench_customers:bmCoreUnpaidFind/0|bench_customers:bmSqliteUnpaid/0|1.5
unpaid invoices (30 days), 50,000 quotes: core vs SQLite|bench_customers:bmCoreUnpaidFind/1|bench_customers:bmSqliteUnpaid/1|1.5
unpaid invoices (30 days): core vs SQLite|bench_customers:bmCoreUnpaidFind/2|bench_customers:bmSqliteUnpaid/2|1.5
unpaid invoices (30 days): window vs core|bench_customers:bmWindowUnpaidFind|bench_customers:bmCoreUnpaidFind/2|2
inventory category: core vs SQLite|bench_inventory:bmCoreCategory|bench_inventory:bmSqliteCategory|1.5
inventory category: window vs core|bench_inventory:bmWindowCategory|bench_inventory:bmCoreCategory|2
inventory category: first in a new window vs warm|bench_inventory:bmWindowFirstCategory|bench_inventory:bmWindowCategory|1.5
inventory search "S": core vs SQLite|bench_inventory:bmCoreNumberSearch/0|bench_inventory:bmSqliteNumberSearch/0|1.5
inventory search "S": window vs core|bench_inventory:bmWindowNumberSearch/0|bench_inventory:bmCoreNumberSearch/0|2
inventory search "PC-1": core vs SQLite|bench_inventory:bmCoreNumberSearch/1|bench_inventory:bmSqliteNumberSearch/1|1.5
inventory search "PC-1": window vs core|bench_inventory:bmWindowNumberSearch/1|bench_inventory:bmCoreNumberSearch/1|2
inventory on order: core vs SQLite|bench_inventory:bmCoreNumberSearch/2|bench_inventory:bmSqliteNumberSearch/2|1.5
inventory on order: window vs core|bench_inventory:bmWindowNumberSearch/2|bench_inventory:bmCoreNumberSearch/2|2
inventory all 50,000: core vs SQLite|bench_inventory:bmCoreNumberSearch/3|bench_inventory:bmSqliteNumberSearch/3|1.5
inventory all 50,000: window vs core|bench_inventory:bmWindowNumberSearch/3|bench_inventory:bmCoreNumberSearch/3|2
saving a new 25-line quote: core vs SQLite|bench_writes:bmSaveQuote/0|bench_writes:bmSqliteSaveQuote/0|1.2
saving a stored 25-line quote: core vs SQLite|bench_writes:bmSaveQuote/1|bench_writes:bmSqliteSaveQuote/1|1.2
invoicing a 25-line quote: core vs SQLite|bench_writes:bmInvoice|bench_writes:bmSqliteInvoice|1.2
demo, 5,000 quotes: tool vs the same rows in SQLite|bench_writes:bmDemo|bench_writes:bmSqliteDemo/0|1.5
demo, 5,000 quotes: tool vs its own writes in SQLite|bench_writes:bmDemo|bench_writes:bmSqliteDemo/1|1.5
importing 20,000 items from CSV: program vs SQLite|bench_import:bmItemImport|bench_import:bmSqliteItemImport|1.5
importing 20,000 customers from CSV: program vs SQLite|bench_import:bmCustomerImport|bench_import:bmSqliteCustomerImport|1.5
chart sales and profit, 99,999 quotes: core vs SQLite|bench_charts:bmCoreChart/0|bench_charts:bmSqliteChart/0|1.5
chart money owed, 99,999 quotes: core vs SQLite|bench_charts:bmCoreChart/1|bench_charts:bmSqliteChart/1|1.5
chart best customers, 99,999 quotes: core vs SQLite|bench_charts:bmCoreChart/2|bench_charts:bmSqliteChart/2|1.5
chart item sales, 99,999 quotes: core vs SQLite|bench_charts:bmCoreChart/3|bench_charts:bmSqliteChart/3|1.5
chart stock by category, 99,999 quotes: core vs SQLite|bench_charts:bmCoreChart/4|bench_charts:bmSqliteChart/4|1.5
business at a glance, 99,999 quotes: window drawn|bench_charts:bmWindowDrawn||
check: tool vs one scan of the same reads|bench_tools:bmCheck|bench_tools:bmCheckScan|1.5
compact: tool vs VACUUM INTO alone|bench_tools:bmCompact|bench_tools:bmVacuumInto|2
upgrade of a version-5 file, 10,000 quotes: vs its rows written|bench_tools:bmUpgrade|bench_tools:bmUpgradeRows|1.5
start-up to the data-file list vs an empty Qt window|bench_startup:bmStartDataFileList|bench_startup:bmStartEmptyWindow|1.3
report PDF item sales: vs Qt drawing the same cells|bench_reports:bmReportPdf/1|bench_reports:bmQtPdf/1|1.2
report PDF unpaid invoices: vs Qt drawing the same cells|bench_reports:bmReportPdf/4|bench_reports:bmQtPdf/4|1.2
report PDF sales by customer: vs Qt drawing the same cells|bench_reports:bmReportPdf/7|bench_reports:bmQtPdf/7|1.2
'
kinds=("sales by account" "item sales" "category sales (quantity)" "category sales (amount)"
       "unpaid invoices" "items to reorder" "items on order" "sales by customer")
for k in 0 1 2 3 4 5 6 7; do
  pairs+="report ${kinds[$k]}: vs SQLite|bench_reports:bmBuildReport/$k/2|bench_reports:bmDirectSql/$k/2|1.5"$'\n'
done
# The reports that read the quotes, as the file grows, and on the stress file.
for k in 0 4 7; do
  pairs+="report ${kinds[$k]}, 10,000 quotes: vs SQLite|bench_reports:bmBuildReport/$k/0|bench_reports:bmDirectSql/$k/0|1.5"$'\n'
  pairs+="report ${kinds[$k]}, 50,000 quotes: vs SQLite|bench_reports:bmBuildReport/$k/1|bench_reports:bmDirectSql/$k/1|1.5"$'\n'
  pairs+="stress, 1M quotes: report ${kinds[$k]} vs SQLite|bench_reports:bmBuildReport/$k/3|bench_reports:bmDirectSql/$k/3|-"$'\n'
done
# The server engine: the core against the same statements through libpq, and against
# the file engine (a row of two programs, so no goal: the file's figure comes from
# bench_customerreads, bench_reports or bench_writes).
searchNames=("company" "last name" "city" "number" "account" "quote number")
for k in 0 1 2 3 4 5; do
  pairs+="server: customer search by ${searchNames[$k]}: core vs libpq|bench_server:bmCoreSearch/$k|bench_server:bmPgSearch/$k|1.5"$'\n'
  pairs+="server: customer search by ${searchNames[$k]}: server vs file|bench_server:bmCoreSearch/$k|bench_customerreads:bmCoreSearch/$k|-"$'\n'
done
pairs+='server: quote list of a 500-quote customer: core vs libpq|bench_server:bmCoreQuoteList|bench_server:bmPgQuoteList|1.5
server: quote list of a 500-quote customer: server vs file|bench_server:bmCoreQuoteList|bench_customerreads:bmCoreQuoteList|-
server: loading a 25-line quote: core vs libpq|bench_server:bmCoreLoadQuote|bench_server:bmPgLoadQuote|1.5
server: loading a 25-line quote: server vs file|bench_server:bmCoreLoadQuote|bench_customerreads:bmCoreLoadQuote|-
'
for k in 0 1 2 3 4 5 6 7; do
  pairs+="server: report ${kinds[$k]}: core vs libpq|bench_server:bmCoreReport/$k|bench_server:bmPgReport/$k|1.5"$'\n'
  pairs+="server: report ${kinds[$k]}: server vs file|bench_server:bmCoreReport/$k|bench_reports:bmBuildReport/$k/2|-"$'\n'
done
writeNames=("saving a new 25-line quote" "saving a stored 25-line quote")
for k in 0 1; do
  pairs+="server: ${writeNames[$k]}: core vs libpq|bench_server:bmSaveQuote/$k|bench_server:bmPgSaveQuote/$k|1.2"$'\n'
  pairs+="server: ${writeNames[$k]}: server vs file|bench_server:bmSaveQuote/$k|bench_writes:bmSaveQuote/$k|-"$'\n'
done
pairs+='server: invoicing a 25-line quote: core vs libpq|bench_server:bmInvoice|bench_server:bmPgInvoice|1.2
server: invoicing a 25-line quote: server vs file|bench_server:bmInvoice|bench_writes:bmInvoice|-
'

# Every repetition as "program:name ms", one line each.
results=$(for b in "${benches[@]}"; do
  awk -v bench="$b" '$1 ~ /^bm[A-Z]/ && $1 !~ /_(mean|median|stddev|cv)$/ && NF >= 3 && $3 ~ /^(ns|us|ms|s)$/ {
      name = $1; sub(/\/real_time$/, "", name); sub(/\/iterations:[0-9]+/, "", name)
      sub(/\/repeats:[0-9]+/, "", name); sub(/\/min_time:[0-9.]+/, "", name)
      t = $2; unit = $3
      if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3
      printf "%s:%s %.6f\n", bench, name, t }' "$out/$b.txt"
done)

# "median min max" of a benchmark's repetitions, empty when it has none.
figures() {
  awk -v key="$1" '$1 == key { v[++n] = $2 }
      END { if (n == 0) exit
            for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
            m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            print m, v[1], v[n] }' <<<"$results"
}

printf '%-62s %-24s %-24s %7s %6s  %s\n' "action" "program ms (min-max)" "floor ms (min-max)" "ratio" "goal" "result"
while IFS='|' read -r action measured floor goal; do
  [ -n "$action" ] || continue
  if [ "${measured%%:*}" != "${floor%%:*}" ] && [ "$goal" != "-" ]; then
    printf '%-62s %-24s %-24s %7s %6s  %s\n' "$action" "?" "?" "?" "$goal" "not compared: two programs"
    continue
  fi
  m=$(figures "$measured")
  f=$(figures "$floor")
  if [ -z "$m" ] || [ -z "$f" ]; then
    printf '%-62s %-24s %-24s %7s %6s  %s\n' "$action" "${m:-?}" "${f:-?}" "?" "$goal" "not measured"
    continue
  fi
  awk -v a="$action" -v m="$m" -v f="$f" -v g="$goal" '
      function ms(x) { return x >= 100 ? sprintf("%.0f", x) : x >= 10 ? sprintf("%.1f", x) : x >= 1 ? sprintf("%.2f", x) : sprintf("%.3f", x) }
      function shown(s,   p) { split(s, p, " "); return sprintf("%s (%s-%s)", ms(p[1]), ms(p[2]), ms(p[3])) }
      BEGIN {
        split(m, pm, " "); split(f, pf, " ")
        r = pf[1] > 0 ? pm[1] / pf[1] : 0
        # Within 10 % of the goal the run-to-run noise decides: "near", not yet a sure pass.
        verdict = g == "-" ? (a ~ /^stress/ ? "stress" : "-") : (r <= g * 0.9 ? "pass" : (r > g * 1.1 ? "FAIL" : "near"))
        printf "%-62s %-24s %-24s %6.2fx %5s%s  %s\n", a, shown(m), shown(f), r, g, (g == "-" ? " " : "x"), verdict }'
done <<<"$pairs"

# action | bench:name:counter | unit | limit: the figure must stay below it (a limit of 0:
# must be 0). Counters are read from the console's "name=value" columns (1.2k is 1200).
limits="exporting 99,999 quotes to CSV|bench_import:bmQuoteExport_median:ms|ms|2000
8 copies for ${stress} s: slowest save|bench_copies:bmEightCopies:slowest_ms|ms|2000
8 copies for ${stress} s: failed saves|bench_copies:bmEightCopies:failures||0
server: 8 copies for ${stress} s: slowest save|bench_copies:bmServerEightCopies:slowest_ms|ms|2000
server: 8 copies for ${stress} s: failed saves|bench_copies:bmServerEightCopies:failures||0
memory per listed customer (an account's customers)|bench_memory:bmMemoryCustomersWindow:bytes_per_customer|B|1024
resident, an account listed + 500-quote customer chosen|bench_memory:bmMemoryCustomersWindow:resident_MB|MB|60"
while IFS='|' read -r action key unit limit; do
  IFS=':' read -r bench name counter <<<"$key"
  v=$(awk -v name="$name" -v counter="$counter" '$1 ~ ("^" name "(/|$)") {
      for (i = 2; i <= NF; ++i) if (index($i, counter "=") == 1) {
          x = substr($i, length(counter) + 2); m = 1
          if (x ~ /k$/) m = 1e3; else if (x ~ /M$/) m = 1e6; else if (x ~ /G$/) m = 1e9
          sub(/[kMG]$/, "", x); print x * m } }' "$out/$bench.txt")
  awk -v a="$action" -v v="$v" -v u="$unit" -v l="$limit" 'BEGIN {
      goal = (l == 0 ? "0" : "<" l) (u == "" ? "" : " " u)
      if (v == "") { printf "%-62s %-24s %-24s %7s %6s  %s\n", a, "?", "-", "-", goal, "not measured"; exit }
      ok = (l == 0 ? v == 0 : v < l)
      printf "%-62s %-24s %-24s %7s %6s  %s\n", a, v (u == "" ? "" : " " u), "-", "-", goal, (ok ? "pass" : "FAIL") }'
done <<<"$limits"
