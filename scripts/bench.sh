#!/usr/bin/env bash
# Builds and runs the benchmarks and prints one table: each action measured in the
# program beside its floor (the same work through SQLite's own interface, or the
# core call a window action makes), their ratio, the goal and whether it is met.
# The big data files are made on the first run and kept in $TALLYMAN_BENCH_DIR
# (default /tmp/tallyman-bench); delete one to make it again. The eight copies write
# for $STRESS_SECONDS (default 60); the memory figures come from a process of their own,
# run once. Benchmarks time nothing in CI: this script is run by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --tests
export QT_QPA_PLATFORM=offscreen
benches=(bench_catalogue bench_customers bench_customerreads bench_import bench_inventory bench_reports bench_writes bench_charts)
stress=${STRESS_SECONDS:-60}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLYMAN_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)" --target "${benches[@]}" bench_copies bench_memory tallyman-data >/dev/null

out=build/bench
mkdir -p "$out"
for b in "${benches[@]}"; do
  echo "running $b..." >&2
  # The median of three runs of each, so one disturbed run does not decide. Writes
  # take their turns with their floors in a shuffled order, so the disk's ups and
  # downs fall on both sides alike.
  extra=()
  [ "$b" != bench_writes ] || extra=(--benchmark_enable_random_interleaving=true)
  build/bin/"$b" --benchmark_format=console --benchmark_color=false --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true "${extra[@]}" >"$out/$b.txt" 2>"$out/$b.log" || {
    echo "$b failed, see $out/$b.log" >&2
    exit 1
  }
done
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

# action | measured | floor (empty: none yet) | goal (ratio at most). "SQLite" is the same
# statements through SQLite's own interface, on a connection set up as the program's.
pairs='
catalogue of 5,000 items: window vs core|bench_catalogue:BM_CatalogueCategoryFill|bench_catalogue:BM_CoreCatalogueCategory|2
customer search 0: window vs core|bench_customers:BM_WindowFind/0|bench_customers:BM_CoreFind/0|2
customer search 1: window vs core|bench_customers:BM_WindowFind/1|bench_customers:BM_CoreFind/1|2
customer search 2: window vs core|bench_customers:BM_WindowFind/2|bench_customers:BM_CoreFind/2|2
customer search 0: first in a new window vs warm|bench_customers:BM_WindowFirstFind/0|bench_customers:BM_WindowFind/0|1.5
customer search 1: first in a new window vs warm|bench_customers:BM_WindowFirstFind/1|bench_customers:BM_WindowFind/1|1.5
customer search 2: first in a new window vs warm|bench_customers:BM_WindowFirstFind/2|bench_customers:BM_WindowFind/2|1.5
customer search by company: core vs SQLite|bench_customerreads:BM_CoreSearch/0|bench_customerreads:BM_SqliteSearch/0|1.5
customer search by last name: core vs SQLite|bench_customerreads:BM_CoreSearch/1|bench_customerreads:BM_SqliteSearch/1|1.5
customer search by city: core vs SQLite|bench_customerreads:BM_CoreSearch/2|bench_customerreads:BM_SqliteSearch/2|1.5
customer search by number: core vs SQLite|bench_customerreads:BM_CoreSearch/3|bench_customerreads:BM_SqliteSearch/3|1.5
customer search by account: core vs SQLite|bench_customerreads:BM_CoreSearch/4|bench_customerreads:BM_SqliteSearch/4|1.5
customer search by quote number: core vs SQLite|bench_customerreads:BM_CoreSearch/5|bench_customerreads:BM_SqliteSearch/5|1.5
quote list of a 500-quote customer: core vs SQLite|bench_customers:BM_CoreQuoteList|bench_customerreads:BM_SqliteQuoteList|1.5
loading a 25-line quote: core vs SQLite|bench_customerreads:BM_CoreLoadQuote|bench_customerreads:BM_SqliteLoadQuote|1.5
choosing a 500-quote customer: window vs core|bench_customers:BM_WindowChooseCustomer|bench_customers:BM_CoreChooseCustomer|2
unpaid invoices (30 days): core vs SQLite|bench_customers:BM_CoreUnpaidFind/30|bench_customerreads:BM_SqliteUnpaid|1.5
unpaid invoices (30 days): window vs core|bench_customers:BM_WindowUnpaidFind|bench_customers:BM_CoreUnpaidFind/30|2
inventory category: core vs SQLite|bench_inventory:BM_CoreCategory|bench_inventory:BM_SqliteCategory|1.5
inventory category: window vs core|bench_inventory:BM_WindowCategory|bench_inventory:BM_CoreCategory|2
inventory category: first in a new window vs warm|bench_inventory:BM_WindowFirstCategory|bench_inventory:BM_WindowCategory|1.5
inventory search "S": core vs SQLite|bench_inventory:BM_CoreNumberSearch/0|bench_inventory:BM_SqliteNumberSearch/0|1.5
inventory search "S": window vs core|bench_inventory:BM_WindowNumberSearch/0|bench_inventory:BM_CoreNumberSearch/0|2
inventory search "PC-1": core vs SQLite|bench_inventory:BM_CoreNumberSearch/1|bench_inventory:BM_SqliteNumberSearch/1|1.5
inventory search "PC-1": window vs core|bench_inventory:BM_WindowNumberSearch/1|bench_inventory:BM_CoreNumberSearch/1|2
inventory on order: core vs SQLite|bench_inventory:BM_CoreNumberSearch/2|bench_inventory:BM_SqliteNumberSearch/2|1.5
inventory on order: window vs core|bench_inventory:BM_WindowNumberSearch/2|bench_inventory:BM_CoreNumberSearch/2|2
inventory all 50,000: core vs SQLite|bench_inventory:BM_CoreNumberSearch/3|bench_inventory:BM_SqliteNumberSearch/3|1.5
inventory all 50,000: window vs core|bench_inventory:BM_WindowNumberSearch/3|bench_inventory:BM_CoreNumberSearch/3|2
saving a new 25-line quote: core vs SQLite|bench_writes:BM_SaveQuote/0|bench_writes:BM_SqliteSaveQuote/0|1.2
saving a stored 25-line quote: core vs SQLite|bench_writes:BM_SaveQuote/1|bench_writes:BM_SqliteSaveQuote/1|1.2
invoicing a 25-line quote: core vs SQLite|bench_writes:BM_Invoice|bench_writes:BM_SqliteInvoice|1.2
demo, 5,000 quotes: tool vs the same rows in SQLite|bench_writes:BM_Demo|bench_writes:BM_SqliteDemo/0|1.5
demo, 5,000 quotes: tool vs its own writes in SQLite|bench_writes:BM_Demo|bench_writes:BM_SqliteDemo/1|1.5
importing 20,000 items from CSV: program vs SQLite|bench_import:BM_ItemImport|bench_import:BM_SqliteItemImport|1.5
importing 20,000 customers from CSV: program vs SQLite|bench_import:BM_CustomerImport|bench_import:BM_SqliteCustomerImport|1.5
chart sales and profit, 1M quotes: core vs SQLite|bench_charts:BM_CoreChart/0|bench_charts:BM_SqliteChart/0|1.5
chart money owed, 1M quotes: core vs SQLite|bench_charts:BM_CoreChart/1|bench_charts:BM_SqliteChart/1|1.5
chart best customers, 1M quotes: core vs SQLite|bench_charts:BM_CoreChart/2|bench_charts:BM_SqliteChart/2|1.5
chart item sales, 1M quotes: core vs SQLite|bench_charts:BM_CoreChart/3|bench_charts:BM_SqliteChart/3|1.5
chart stock by category, 1M quotes: core vs SQLite|bench_charts:BM_CoreChart/4|bench_charts:BM_SqliteChart/4|1.5
business at a glance, 1M quotes: window drawn|bench_charts:BM_WindowDrawn||
'
kinds=("sales by account" "item sales" "category sales (quantity)" "category sales (amount)"
       "unpaid invoices" "items to reorder" "items on order" "sales by customer")
for size in 0 1; do
  file=$([ $size = 0 ] && echo "1M quotes" || echo "100k quotes")
  for k in 0 1 2 3 4 5 6 7; do
    pairs+="report ${kinds[$k]}, $file: vs SQLite|bench_reports:BM_BuildReport/$k/$size|bench_reports:BM_DirectSql/$k/$size|1.5"$'\n'
  done
done

# Every result as "bench:name ms".
results=$(for b in "${benches[@]}"; do
  awk -v bench="$b" '$1 ~ /^BM_.*_median$/ && NF >= 3 {
      name = $1; sub(/_median$/, "", name); sub(/\/real_time$/, "", name); sub(/\/iterations:[0-9]+/, "", name)
      t = $2; unit = $3
      if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3
      printf "%s:%s %.3f\n", bench, name, t }' "$out/$b.txt"
done)

time_of() { awk -v key="$1" '$1 == key { print $2 }' <<<"$results"; }

printf '%-56s %10s %10s %7s %6s  %s\n' "action" "program" "floor" "ratio" "goal" "result"
while IFS='|' read -r action measured floor goal; do
  [ -n "$action" ] || continue
  m=$(time_of "$measured")
  if [ -z "$floor" ]; then
    printf '%-56s %8s ms %10s %7s %6s  %s\n' "$action" "${m:-?}" "-" "-" "-" "no floor yet"
    continue
  fi
  f=$(time_of "$floor")
  if [ -z "$m" ] || [ -z "$f" ]; then
    printf '%-56s %10s %10s %7s %6s  %s\n' "$action" "${m:-?}" "${f:-?}" "?" "$goal" "not measured"
    continue
  fi
  awk -v a="$action" -v m="$m" -v f="$f" -v g="$goal" 'BEGIN {
      r = f > 0 ? m / f : 0
      printf "%-56s %7.2f ms %7.2f ms %6.2fx %5sx  %s\n", a, m, f, r, g, (r <= g ? "pass" : "FAIL") }'
done <<<"$pairs"

# action | bench:name:counter | unit | limit: the figure must stay below it (a limit of 0:
# must be 0). Counters are read from the console's "name=value" columns (1.2k is 1200).
limits="exporting 100,000 quotes to CSV|bench_import:BM_QuoteExport_median:ms|ms|2000
8 copies for ${stress} s: slowest save|bench_copies:BM_EightCopies:slowest_ms|ms|2000
8 copies for ${stress} s: failed saves|bench_copies:BM_EightCopies:failures||0
memory per listed customer (12,734 listed)|bench_memory:BM_MemoryCustomersWindow:bytes_per_customer|B|1024
resident, 12,343 listed + 500-quote customer chosen|bench_memory:BM_MemoryCustomersWindow:resident_MB|MB|60"
while IFS='|' read -r action key unit limit; do
  IFS=':' read -r bench name counter <<<"$key"
  v=$(awk -v name="$name" -v counter="$counter" '$1 ~ ("^" name "(/|$)") {
      for (i = 2; i <= NF; ++i) if (index($i, counter "=") == 1) {
          x = substr($i, length(counter) + 2); m = 1
          if (x ~ /k$/) m = 1e3; else if (x ~ /M$/) m = 1e6; else if (x ~ /G$/) m = 1e9
          sub(/[kMG]$/, "", x); print x * m } }' "$out/$bench.txt")
  awk -v a="$action" -v v="$v" -v u="$unit" -v l="$limit" 'BEGIN {
      goal = (l == 0 ? "0" : "<" l) (u == "" ? "" : " " u)
      if (v == "") { printf "%-56s %10s %10s %7s %6s  %s\n", a, "?", "-", "-", goal, "not measured"; exit }
      ok = (l == 0 ? v == 0 : v < l)
      printf "%-56s %10s %10s %7s %6s  %s\n", a, v (u == "" ? "" : " " u), "-", "-", goal, (ok ? "pass" : "FAIL") }'
done <<<"$limits"
