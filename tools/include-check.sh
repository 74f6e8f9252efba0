#!/usr/bin/env bash
# Checks that every file includes what it uses. CI's builds compile files together in batches
# and precompile Qt's headers, so a file that forgot an include still compiles there when a
# neighbour in its batch brought the header along, and then breaks a plain build. Here every
# source file, and every header without a source file of its name (those are checked by their
# source file, which includes them first), is compiled alone for syntax only: no batches, no
# precompiled headers, no code generated.
# Each check goes through the compiler cache when ccache is installed: a check is run again only
# when the compiler, its flags or any file it read changed (ccache hashes every file a
# compilation included), so a run after a small change costs seconds; a check that failed is
# never cached and fails again. A run with an empty cache costs 35 to 45 minutes of two cores.
# CI checks only what a change can have broken: CHECK_CHANGED_SINCE=commit checks the files changed
# since that commit, every file that includes (in quotes or, from an include folder of the sources,
# in angle brackets), directly or through other headers, a changed header that lost lines other
# than comments (one that only gained lines cannot break its includers), and
# the files beside a changed CMakeLists.txt (new files are registered there). The commit is
# the one tools/include-check.base records: a whole check passed on its tree with the compiler and
# Qt named there; with another compiler or Qt, or without that commit, every file is checked.
# RECORD_BASE=1 writes that file after a whole check of a committed tree has passed.
#   tools/include-check.sh [build folder]   (default build/includes; JOBS sets the parallelism,
#   CHECK_UNDER=folder/ checks only the files under that folder of the sources,
#   GENERATED_FROM=folder takes the headers Qt's tools write from that build of the same sources
#   instead of writing them again, INCLUDE_CHECK_CACHE=0 runs every check without the cache)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/includes}
jobs=${JOBS:-$(nproc)}
# clang, as CI's builds: it parses this code base about twice as fast as g++.
export CC=${CC:-clang} CXX=${CXX:-clang++}
cache=""
if [ "${INCLUDE_CHECK_CACHE:-1}" = 1 ] && command -v ccache > /dev/null; then
  cache=ccache
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-DNDEBUG" \
  -DUNITY_TEST_AREAS=OFF -DUNITY_LIBRARIES=OFF -DPRECOMPILE_QT_HEADERS=OFF -DWITH_BENCHMARKS=ON \
  -DWITH_TESTS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > "$build.configure.log"
# The headers Qt's tools write (moc, uic) are the only generated headers the sources include.
# A finished build of the same sources has them all (their content does not depend on batches or
# sanitizers); otherwise their steps are run directly: through the build they would wait for
# every library their targets link.
generated_from=""
if [ -n "${GENERATED_FROM:-}" ] && [ -d "$GENERATED_FROM" ]; then
  generated_from=$(realpath "$GENERATED_FROM")
else
  find "$build" -name AutogenInfo.json -print0 |
    xargs -0 -P "$jobs" -I{} cmake -E cmake_autogen {} RelWithDebInfo > "$build.autogen.log"
fi

toolchain="$("$CXX" --version | head -n 1); Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo unknown)"
since=${CHECK_CHANGED_SINCE:-}
if [ -n "$since" ]; then
  recorded_toolchain=$(sed -n 's/^toolchain: //p' tools/include-check.base 2>/dev/null || true)
  if ! git cat-file -e "$since^{commit}" 2>/dev/null; then
    echo "include check: commit $since is not in this clone; checking every file"
    since=""
  elif [ "$recorded_toolchain" != "$toolchain" ]; then
    echo "include check: the base was checked with \"$recorded_toolchain\", this is \"$toolchain\"; checking every file"
    since=""
  fi
fi

status=0
python3 - "$build" "$jobs" "${CHECK_UNDER:-}" "$cache" "$generated_from" "$since" <<'EOF' || status=$?
import concurrent.futures, functools, json, os, re, shlex, subprocess, sys

build, jobs, under, cache, generated_from, since = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6]
source_root = os.getcwd()
entries = json.load(open(os.path.join(build, "compile_commands.json")))

autogen_include = re.compile(r"^-I(.*_autogen/include)$")

def syntax_only(arguments):
    # Drops the build's compiler cache, the output and the dependency file; keeps flags, defines
    # and paths, with the generated headers taken from the other build where one is given.
    if os.path.basename(arguments[0]) in ("ccache", "sccache"):
        arguments = arguments[1:]
    kept, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif argument not in ("-c", "-MD", "-MMD"):
            generated = autogen_include.match(argument)
            if generated and generated_from:
                elsewhere = os.path.join(generated_from, os.path.relpath(generated.group(1), build))
                if os.path.isdir(elsewhere):
                    argument = "-I" + elsewhere
            kept.append(argument)
    return ([cache] if cache else []) + kept + ["-fsyntax-only"]

def ours(path):
    return path.startswith(source_root + os.sep) and not path.startswith(build + os.sep)

# The folders of the sources that any compilation searches for includes (a library's include/
# folder, the source root): an include in angle brackets that names a file under one of them,
# <Kestor/Kestor.h> say, is of our own headers as much as a quoted one.
include_roots = set()
for entry in entries:
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    for flag, following in zip(arguments, arguments[1:] + [""]):
        for option in ("-I", "-isystem", "-iquote"):
            if flag.startswith(option):
                folder = flag[len(option):] or following
                folder = os.path.realpath(os.path.join(entry["directory"], folder))
                if ours(folder):
                    include_roots.add(folder)
                break
include_roots = sorted(include_roots)

include_line = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.MULTILINE)

@functools.lru_cache(maxsize=None)
def own_headers(angled):
    found = (os.path.join(root, angled) for root in include_roots)
    return [os.path.relpath(os.path.realpath(path), source_root) for path in found if os.path.isfile(path)]

def own_includes(text):
    # A quoted include as written (matched later on the tail of a header's path); one in angle
    # brackets as the path in the sources of each file of ours it names, and left out when it
    # names none (a system or library header).
    names = []
    for quoted, angled in include_line.findall(text):
        if quoted:
            names.append(quoted)
            continue
        names.extend(own_headers(angled))
    return names

checks = {}    # file -> (command, working folder)
includers = {}  # an include of ours (see own_includes) -> the command of a source file that has it
for entry in entries:
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if not ours(path):
        continue  # generated sources (resources, moc output) are not ours to check
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    command = [a for a in syntax_only(arguments) if os.path.realpath(os.path.join(entry["directory"], a)) != path]
    checks.setdefault(path, (command + [path], entry["directory"]))
    with open(path, errors="replace") as text:
        for included in own_includes(text.read()):
            includers.setdefault(included, (command, entry["directory"]))

# A header without a source file of its name is compiled with the flags of a source file that
# includes it (its include paths and defines); one no source file includes is left out. It is
# compiled through a source file that includes only it: the compiler cache takes no header as
# the file to compile, and the header is still the first text the compiler reads.
stubs = os.path.join(build, "header-checks")
tracked = subprocess.run(["git", "ls-files", "*.h"], capture_output=True, text=True, check=True).stdout.split()
for header in tracked:
    path = os.path.join(source_root, header)
    stem = os.path.splitext(path)[0]
    if any(os.path.exists(stem + ext) for ext in (".cpp", ".cc")):
        continue
    parts = header.split("/")
    found = next((includers[tail] for tail in ("/".join(parts[i:]) for i in range(len(parts))) if tail in includers), None)
    if found is None:
        continue
    command, directory = found
    stub = os.path.join(stubs, header + ".cpp")
    os.makedirs(os.path.dirname(stub), exist_ok=True)
    text = f'#include "{path}"\n'
    if not os.path.exists(stub) or open(stub).read() != text:
        with open(stub, "w") as out:
            out.write(text)
    checks[path] = (command + [stub], directory)

checks = {path: check for path, check in checks.items() if os.path.relpath(path, source_root).startswith(under)}

def affected_since(commit):
    # The files changed since the commit (committed or not), the files under a changed
    # CMakeLists.txt's folder, then, round by round, every tracked file that includes a changed
    # header that lost lines: in quotes, by a path its path ends with (a match on the name's tail
    # can only take in too many), or in angle brackets, by its path under an include folder. A header that only gained lines (declarations, includes) or changed only
    # its comments cannot break a file that includes it; one that lost an include or a
    # declaration can, where a neighbour in a batch still brings it.
    def git(*arguments):
        return subprocess.run(["git", *arguments], capture_output=True, text=True, check=True).stdout.split()
    def lost_lines(header):
        diff = subprocess.run(["git", "diff", "-U0", commit, "--", header], capture_output=True, text=True,
                              check=True).stdout
        for line in diff.splitlines():
            if line.startswith("-") and not line.startswith("---"):
                text = line[1:].strip()
                if text and not text.startswith(("//", "/*", "*")):
                    return True
        return False
    changed = set(git("diff", "--name-only", commit)) | set(git("ls-files", "--others", "--exclude-standard"))
    includes = {}
    for source in git("ls-files", "*.h", "*.hpp", "*.cpp", "*.cc"):
        with open(os.path.join(source_root, source), errors="replace") as text:
            includes[source] = own_includes(text.read())
    affected = {path for path in changed if path in includes}
    folders = [os.path.dirname(path) for path in changed if os.path.basename(path) == "CMakeLists.txt"]
    affected |= {path for path in includes for folder in folders if not folder or path.startswith(folder + "/")}
    headers = [path for path in changed if path in includes and not path.endswith((".cpp", ".cc")) and lost_lines(path)]
    spread = set(headers)  # what a lost line reaches; a changed header may be reached too
    while headers:
        reached = {source for source, included in includes.items() if source not in spread and
                   any(header == name or header.endswith("/" + name) for name in included for header in headers)}
        affected |= reached
        spread |= reached
        headers = [path for path in reached if not path.endswith((".cpp", ".cc"))]
    return {os.path.join(source_root, path) for path in affected}

if since:
    affected = affected_since(since)
    checks = {path: check for path, check in checks.items() if path in affected}
    print(f"include check: {len(affected)} files changed since {since[:12]} or include a changed header")

def run(item):
    path, (command, directory) = item
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return path, result.returncode, result.stderr

failures = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for path, code, errors in pool.map(run, sorted(checks.items())):
        if code != 0:
            failures += 1
            print(f"--- {os.path.relpath(path, source_root)} does not compile on its own:\n{errors}")
print(f"include check: {len(checks)} files compiled alone, {failures} failed")
sys.exit(1 if failures else 0)
EOF

if [ "$status" = 0 ] && [ "${RECORD_BASE:-0}" = 1 ] && [ -z "$since" ] && [ -z "${CHECK_UNDER:-}" ]; then
  if [ -n "$(git status --porcelain)" ]; then
    echo "include check: the tree has changes; a base is recorded only for a committed tree"
  else
    printf 'commit: %s\ntoolchain: %s\n' "$(git rev-parse HEAD)" "$toolchain" > tools/include-check.base
    echo "include check: recorded $(git rev-parse --short HEAD) in tools/include-check.base; commit it"
  fi
fi
exit "$status"
