# What the CPU benchmarks share: the processor time a running process uses, read from /proc.
# Sourced by pad_cpu.sh and computer_cpu.sh.

# CPU time (user + system) of a process, in clock ticks.
cpu_ticks() {
  # Fields after the command name, which sits in parentheses and may hold spaces.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

# Percent of one core a process uses over the given seconds.
cpu_percent() {
  local pid=$1 span=$2
  local start_ticks end_ticks start_ns end_ns
  start_ticks=$(cpu_ticks "$pid")
  start_ns=$(date +%s%N)
  sleep "$span"
  end_ticks=$(cpu_ticks "$pid")
  end_ns=$(date +%s%N)
  awk -v t=$((end_ticks - start_ticks)) -v hz="$(getconf CLK_TCK)" \
      -v ns=$((end_ns - start_ns)) 'BEGIN { printf "%.2f", 100 * t / hz / (ns / 1e9) }'
}
