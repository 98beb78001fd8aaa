#!/usr/bin/env python3
"""The install step as a newcomer meets it on a bare machine. Each script that installs runs in a
copy of the sources with stand-ins for dpkg-query (nothing is installed), apt-get and sudo (which
record what they are asked), and npm, cmake, ctest and cpack (which do nothing), so that nothing is
built, installed or fetched. Each must then have asked for the Debian package of every command that
its work calls, and of every Python module that it imports: the script itself, the builds that it
configures, the tests that it runs and the programs that it names. A command's package is the one
that this machine's dpkg says holds it; the packages of a bare Debian root count as there. A
command that is neither a package's nor the shell's nor one of the project's own is a failure too:
the check does not pass over what it cannot place.
Usage: check.py SOURCE-FOLDER"""

import ast
import glob
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile

# The scripts that install, as a newcomer runs them.
RUNS = [["script/run"], ["script/test"], ["script/test", "linux"], ["script/test", "sanitizers"],
        ["script/test", "win32"], ["script/test", "web"], ["script/package"],
        ["script/win32"], ["script/web"], ["script/bench"], ["script/screenshots"]]

# The backend that each preset builds, whose CMake files say what its build and its tests run: the
# build, what lies outside if(BUILD_TESTING); the tests, what lies inside.
BACKENDS = {"linux": "linux", "sanitizers": "linux", "win32": "win32", "web": "web"}
# What a backend's tests run that no file names, which the end-to-end tests load for that build
# alone: the screen reader of the Linux build, and the launcher of the Windows build.
LOADED = {"linux": ["tests/e2e/atspi.py"], "win32": ["tests/win32/wine.py"]}

MULTIARCH = sysconfig.get_config_var("MULTIARCH")
SYSTEM_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
# Words of the shell before the command that follows them, and the shell's own commands, which
# run nothing else.
SHELL_PREFIXES = {"if", "then", "else", "elif", "while", "until", "do", "!", "{", "}", "time",
                  "exec", "command", "env", "sudo", "xargs", "nice", "nohup"}
SHELL_OWN = {"echo", "printf", "local", "export", "declare", "read", "return", "exit", "set",
             "shift", "trap", "wait", "mapfile", "unset", "eval", "test", "[", "[[", "true",
             "false", "cd", "source", ".", "break", "continue", "for", "select", "case", "in",
             "function", "done", "fi", "esac", "pushd", "popd", "umask", "type"}

STAND_INS = {
    "dpkg-query": "exit 0",
    "apt-get": 'echo "apt-get $*" >>"$FERVOLINO_ASKED"',
    "sudo": 'echo "sudo $*" >>"$FERVOLINO_ASKED"; exec "$@"',
    "npm": ('echo "npm $*" >>"$FERVOLINO_ASKED"\n'
            'while [ $# -gt 0 ]; do [ "$1" = --prefix ] && mkdir -p "$2/node_modules"; shift; done'),
    "cmake": 'echo "cmake $*" >>"$FERVOLINO_ASKED"',
    "ctest": 'echo "ctest $*" >>"$FERVOLINO_ASKED"',
    "cpack": 'echo "cpack $*" >>"$FERVOLINO_ASKED"',
}


class Sources:
    """The files of the project, and what each calls."""

    def __init__(self, root):
        self.root = root
        files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=root,
                               capture_output=True, text=True, check=True).stdout.split()
        self.files = set(files)
        self.modules = {os.path.basename(f)[:-3]: f for f in files if f.endswith(".py")}

    def read(self, path):
        with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as file:
            return file.read()

    def resolve(self, name, folder):
        """The project's file that a script names."""
        for base in (folder, ""):
            candidate = os.path.normpath(os.path.join(base, name))
            if candidate in self.files:
                return [candidate]
        found = [f for f in self.files if os.path.basename(f) == name]
        return found if len(found) == 1 else []

    def expand(self, patterns):
        found = []
        for pattern in patterns:
            found += sorted(os.path.relpath(p, self.root)
                            for p in glob.glob(os.path.join(self.root, pattern)))
        return found

    def calls(self, path, tests, seen=None):
        """{(command or "python:" module, path of the file that names it)} for a file and the
        project's files that it imports or runs; of a CMake file, what its tests run (`tests`) or
        what the build runs."""
        seen = set() if seen is None else seen
        if path in seen or not os.path.isfile(os.path.join(self.root, path)):
            return set()
        seen.add(path)
        text = self.read(path)
        found, follow = set(), set()
        if path.endswith(".py"):
            found |= {(c, path) for c in python_commands(text)}
            # A module of the project imported at the top always runs; one imported in a function
            # is for some runs only, such as Wine's launcher.
            for indent, module in re.findall(r"^(\s*)(?:from|import)\s+([A-Za-z_]\w*)", text, re.M):
                if module not in self.modules:
                    found.add((f"python:{module}", path))
                elif not indent:
                    follow.add(self.modules[module])
        elif path.endswith((".mjs", ".js")):
            found |= {(c, path) for c in re.findall(
                r"\b(?:spawn|spawnSync|execFile|execFileSync)\(\s*\"([^\"]+)\"", text)}
            for name in re.findall(r"from\s+\"(\.[^\"]+)\"", text):
                follow.add(os.path.normpath(os.path.join(os.path.dirname(path), name)))
        elif path.endswith(".cmake") or os.path.basename(path) == "CMakeLists.txt":
            text = cmake_part(text, tests)
            found |= {(c, path) for c in cmake_commands(text, tests)}
            follow |= {f"{folder}/CMakeLists.txt"
                       for folder in re.findall(r"add_subdirectory\((\w+)\)", text)}
        else:
            found |= {(c, path) for c in shell_commands(text)}
        found |= {(p, path) for p in re.findall(r"[\"'](/usr/(?:s?bin|lib)/[^\"'\s]+)[\"']", text)}
        # Scripts of the project that this one names run too (but a Python program's, which its
        # imports say): by their path from here or from the top, or by their name alone.
        if not path.endswith(".py"):
            for name in re.findall(r"((?:\.\./|[\w-]+/)*[\w.-]+\.(?:sh|py|mjs))\b",
                                   re.sub(r"\$\{?\w+\}?/", "", text)):
                follow |= set(self.resolve(name, os.path.dirname(path)))
        for other in sorted(follow):
            found |= self.calls(other, tests, seen)
        return found


def cmake_part(text, tests):
    """What lies inside a CMake file's if(BUILD_TESTING) blocks (`tests`), or outside them."""
    inside, outside, depth = [], [], 0
    for line in text.splitlines():
        opens = re.match(r"\s*if\s*\(\s*BUILD_TESTING\s*\)", line) is not None
        if depth == 0 and not opens:
            outside.append(line)
            continue
        depth += len(re.findall(r"\bif\s*\(", line)) - len(re.findall(r"\bendif\s*\(", line))
        inside.append(line)
    return "\n".join(inside if tests else outside)


RUNNERS = {"run", "Popen", "check_output", "check_call", "call"}


def python_commands(text):
    """The commands that a Python program runs through subprocess: the first word of the list that
    each call is given, written there or assigned to the name that it is given."""
    found = set()
    tree = ast.parse(text)
    lists = {}
    for node in ast.walk(tree):
        if isinstance(node, ast.Assign) and isinstance(node.value, ast.List):
            for target in node.targets:
                if isinstance(target, ast.Name):
                    lists.setdefault(target.id, []).append(node.value)
    for node in ast.walk(tree):
        if not (isinstance(node, ast.Call) and isinstance(node.func, ast.Attribute)
                and node.func.attr in RUNNERS and isinstance(node.func.value, ast.Name)
                and node.func.value.id == "subprocess" and node.args):
            continue
        argument = node.args[0]
        for listed in [argument] if isinstance(argument, ast.List) else lists.get(
                getattr(argument, "id", None), []):
            head = listed.elts[0] if listed.elts else None
            if isinstance(head, ast.Constant) and isinstance(head.value, str):
                found.add(head.value)
    return found


def project_functions(sources):
    """The shell functions that the project's scripts define, which run nothing of their own."""
    names = set()
    for path in sources.files:
        if path.startswith("script/") or path.endswith(".sh"):
            names |= set(re.findall(r"^\s*(?:function\s+)?([\w-]+)\s*\(\)", sources.read(path), re.M))
    return names


def unquoted(text):
    """Shell text with what its quotes hold blanked, but for the commands substituted inside double
    quotes, which run."""
    out, i, quote = [], 0, None
    while i < len(text):
        c = text[i]
        if quote is None:
            if c in "'\"":
                quote = c
                out.append(" ")
            elif c == "\\" and i + 1 < len(text):
                out.append("  ")
                i += 1
            else:
                out.append(c)
        elif quote == "'":
            if c == "'":
                quote = None
            out.append("\n" if c == "\n" else " ")
        else:
            if c == "\\" and i + 1 < len(text):
                out.append("  ")
                i += 1
            elif c == '"':
                quote = None
                out.append(" ")
            elif text.startswith("$(", i) and not text.startswith("$((", i):
                depth, j = 1, i + 2
                while j < len(text) and depth:
                    depth += {"(": 1, ")": -1}.get(text[j], 0)
                    j += 1
                out.append(";" + unquoted(text[i + 2:j - 1]) + ";")
                i = j
                continue
            else:
                out.append("\n" if c == "\n" else " ")
        i += 1
    return "".join(out)


def shell_commands(text):
    """The first word of each simple command of a shell script, past assignments; a here-document
    is another program's text."""
    found = set()
    kept, ending = [], None
    for line in text.splitlines():
        if ending is not None:
            ending = None if line.strip() == ending else ending
            continue
        heredoc = re.search(r"<<-?\s*['\"]?(\w+)", line)
        if heredoc:
            ending = heredoc.group(1)
        kept.append(line)
    # A comment is no command, nor is quoted text, even over several lines.
    text = re.sub(r"(^|\s)#[^\n]*", r"\1", "\n".join(kept))
    text = unquoted(text)
    # An array's words are values, and arithmetic names variables: neither holds a command.
    text = re.sub(r"\b\w+\+?=\([^)]*\)", " ", text)
    text = re.sub(r"\$?\(\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\)\)", " ", text)
    for line in text.splitlines():
        # A command substitution inside double quotes is run; an expansion is no command's name.
        line = re.sub(r"\$\{[^}]*\}|\$\w+|\$[@#?*$!]", "\x00", line)
        # A pattern of a case.
        line = re.sub(r"^\s*\(?[\w*|.-]+\)(?!\))", "", line)
        for part in re.split(r"\|\||&&|[|;(){}`]|\$\(", line):
            words = part.split()
            while words and (re.match(r"^\w+(\[[^]]*\])?\+?=", words[0])
                             or words[0] in SHELL_PREFIXES or words[0].startswith("-")
                             or words[0].strip('"') == "\x00"):
                words.pop(0)
            if not words or words[0] in SHELL_OWN:
                continue
            if re.match(r"^[A-Za-z][\w.+-]*$", words[0].strip('"')):
                found.add(words[0].strip('"'))
    return found


def cmake_commands(text, tests):
    """What a CMake file runs: the first word after each COMMAND, the words of a shell where that
    is sh -c, and the programs that it looks for."""
    found = set(re.findall(r"find_program\(\s*\w+\s+([A-Za-z][\w.+-]*)", text))
    for command in re.findall(r"\bCOMMAND\s+(\S+)", text):
        if not command.startswith("$"):
            found.add(command)
    for script in re.findall(r"\bCOMMAND\s+sh\s+-c\s+\"((?:[^\"\\]|\\.)*)\"", text):
        found |= shell_commands(script.replace('\\"', '"'))
    return found


class Dpkg:
    """What this machine's dpkg knows: which package holds a file, and what a package needs."""

    def __init__(self):
        listing = subprocess.run(
            ["dpkg-query", "-W", "-f=${db:Status-Status}\t${Package}\t${Essential}\t${Provides}\t"
             "${Pre-Depends}, ${Depends}\n"], capture_output=True, text=True).stdout
        self.needs, self.providers, self.essential = {}, {}, set()
        for line in listing.splitlines():
            status, name, essential, provides, depends = line.split("\t")
            if status != "installed":
                continue
            self.needs[name] = [[re.sub(r"[ :(].*", "", choice.strip()) for choice in group.split("|")]
                                for group in depends.split(",") if group.strip()]
            for provided in provides.split(","):
                if provided.strip():
                    self.providers.setdefault(re.sub(r"[ (].*", "", provided.strip()), []).append(name)
            if essential == "yes":
                self.essential.add(name)
        # What a bare Debian root holds: the essential packages and apt, with what they need.
        self.base = self.closure(self.essential | {"apt"})

    def closure(self, packages):
        reached, pending = set(), list(packages)
        while pending:
            name = pending.pop()
            for real in ([name] if name in self.needs else self.providers.get(name, [])):
                if real in reached:
                    continue
                reached.add(real)
                for group in self.needs[real]:
                    pending += group
        return reached

    def owners(self, paths):
        """{path: package} for the files that an installed package holds."""
        paths = sorted(set(paths))
        out = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True).stdout
        held = {}
        for line in out.splitlines():
            package, _, path = line.partition(": ")
            if "diversion" not in package:
                held.setdefault(path.strip(), package.split(":")[0].split(",")[0].strip())
        return held


def where(command):
    """The paths by which a command is found on the system: as found, what links lead to, and,
    where /bin is /usr/bin, by the path that dpkg knows it by."""
    path = command if command.startswith("/") else shutil.which(command, path=SYSTEM_PATH)
    if not path or not os.path.isfile(path):
        return []
    paths = [path, os.path.realpath(path)]
    for found in list(paths):
        if re.match(r"^/usr/s?bin/", found):
            paths.append(found[4:])
    return paths


def module_files(modules):
    """{module: file} for the Python modules that the system's Python finds."""
    program = ("import importlib.util, sys\n"
               "for name in sys.argv[1:]:\n"
               "    try:\n"
               "        found = importlib.util.find_spec(name)\n"
               "    except Exception:\n"
               "        found = None\n"
               "    if found and found.origin and found.origin.startswith('/'):\n"
               "        print(name, found.origin)\n")
    out = subprocess.run(["/usr/bin/python3", "-c", program, *sorted(modules)],
                         capture_output=True, text=True, cwd="/").stdout
    return dict(line.split(" ", 1) for line in out.splitlines())


def run_script(clone, standins, argv):
    """Runs a script in the clone with the stand-ins; what it asked of apt-get, npm, cmake and
    ctest, one line each."""
    asked = os.path.join(clone, ".asked")
    open(asked, "w").close()
    env = {"PATH": f"{standins}:{SYSTEM_PATH}", "HOME": os.environ.get("HOME", "/root"),
           "LANG": "C.UTF-8", "FERVOLINO_ASKED": asked}
    subprocess.run(argv, cwd=clone, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)
    with open(asked) as file:
        return file.read().splitlines()


def main(root):
    sources = Sources(root)
    dpkg = Dpkg()
    functions = project_functions(sources)

    def known(call):
        """What runs without a package: the shell's own, the project's functions and files, and
        the modules built into Python."""
        if call.startswith("/usr/lib/") and f"/{MULTIARCH}/" not in call and re.match(
                r"^/usr/lib/\w+-linux-gnu\w*/", call):
            return True  # the same program where another architecture keeps it
        if call.startswith("python:"):
            return call[7:] in sys.builtin_module_names or call[7:] in sys.stdlib_module_names
        return call in SHELL_OWN or call in functions or bool(sources.resolve(call, ""))
    work = tempfile.mkdtemp(prefix="fervolino-setup-")
    failures = []
    try:
        standins = os.path.join(work, "bin")
        os.makedirs(standins)
        for name, body in STAND_INS.items():
            with open(os.path.join(standins, name), "w") as file:
                file.write(f"#!/bin/sh\n{body}\nexit 0\n")
            os.chmod(os.path.join(standins, name), 0o755)

        checked = 0
        for number, argv in enumerate(RUNS):
            clone = os.path.join(work, f"clone{number}")
            for name in sources.files:
                if os.path.isfile(os.path.join(root, name)):
                    os.makedirs(os.path.dirname(os.path.join(clone, name)), exist_ok=True)
                    shutil.copy2(os.path.join(root, name), os.path.join(clone, name))
            lines = run_script(clone, standins, argv)
            what = " ".join(argv)
            asked = set()
            for line in lines:
                words = line.split()
                if words[:2] == ["apt-get", "install"]:
                    asked |= {w for w in words[2:] if not w.startswith("-")}
            if not asked:
                failures.append(f"{what} asked apt-get for no package at all")
                continue
            configured = set(re.findall(r"^cmake --preset (\S+)", "\n".join(lines), re.M))
            tested = set(re.findall(r"^ctest --preset (\S+)", "\n".join(lines), re.M))
            # What the script calls itself, and what it called of the stand-ins.
            calls = sources.calls(argv[0], False)
            calls |= {(line.split()[0], argv[0]) for line in lines
                      if line.split()[0] in ("cmake", "ctest", "cpack", "npm")}
            for preset, tests in [(p, False) for p in sorted(configured)] + [(p, True) for p in sorted(tested)]:
                backend = BACKENDS[preset]
                for path in ["CMakeLists.txt", *sources.expand([f"platform/{backend}/*.cmake"])]:
                    calls |= sources.calls(path, tests)
                if tests:
                    for path in LOADED.get(backend, []):
                        calls |= sources.calls(path, tests)
            if "web" in tested and not any(line.startswith("npm ci") for line in lines):
                failures.append(f"{what} runs the web tests without installing their npm packages")
            commands = {c for c, _ in calls if not c.startswith("python:")}
            modules = {c[7:] for c, _ in calls if c.startswith("python:")}
            paths = {c: where(c) for c in commands}
            found = module_files(modules)
            held = dpkg.owners([p for ps in paths.values() for p in ps] + list(found.values()))
            reachable = dpkg.closure(asked) | dpkg.base
            for call, by in sorted(calls):
                if call.startswith("python:"):
                    options = [found[call[7:]]] if call[7:] in found else []
                else:
                    options = paths[call]
                packages = [held[p] for p in options if p in held]
                if not packages and not known(call):
                    failures.append(f"{what}: {call}, which {by} calls, is no command that this "
                                    f"machine has, nor the shell's, nor the project's own")
                if packages and not set(packages) & reachable:
                    failures.append(f"{what}: {call}, which {by} calls, is in the package "
                                    f"{packages[-1]}, which it does not ask for")
                checked += 1
        for failure in failures:
            print(f"FAIL: {failure}", file=sys.stderr)
        if failures:
            return 1
        print(f"{len(RUNS)} runs of the scripts that install: each asked for the packages of the "
              f"{checked} commands and modules that its work calls")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")))
