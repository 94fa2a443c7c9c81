#!/usr/bin/env bash
# Checks the bash completion of both programs: the scripts parse, a few typed lines complete
# to what a user expects, and each command's options are exactly those its --help lists, so
# a new option cannot be forgotten in the completion.
#
# Usage: check_completion.sh COMPLETION_DIR QUENVO QUENVO_DEVSIM
set -euo pipefail
folder=$1
quenvo=$2
devsim=$3

framework=/usr/share/bash-completion/bash_completion
if [[ ! -r $framework ]]; then
    echo "SKIPPED: bash-completion is not installed (scripts/install-deps.sh installs it)"
    exit 0
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for script in quenvo quenvo-devsim; do
    bash -n "$folder/$script" || fail "$script does not parse"
done

# What completing the last word of a command line offers, sorted, one line; in a bash of
# its own, as an interactive shell would run it.
complete_line() {
    env -i PATH="$PATH" HOME="$HOME" bash --norc --noprofile -c '
        source "$1" 2>/dev/null
        source "$2/quenvo"
        source "$2/quenvo-devsim"
        read -ra COMP_WORDS <<<"$3"
        [[ $3 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$3
        COMP_POINT=${#3}
        function=_quenvo
        [[ ${COMP_WORDS[0]} == quenvo-devsim ]] && function=_quenvo_devsim
        # compopt complains outside a real completion; what is offered is the same.
        "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}" 2>/dev/null
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " " | sed "s/ $//"
    ' bash "$framework" "$folder" "$1"
}

expect() {
    local line=$1 expected=$2 offered
    offered=$(complete_line "$line")
    [[ $offered == "$expected" ]] || fail "\"$line\" completes to \"$offered\", not \"$expected\""
}

expect "quenvo " "apply restart search set"
expect "quenvo s" "search set"
expect "quenvo --l" "--lang"
expect "quenvo --lang " "en zh"
expect "quenvo search --f" "--format"
expect "quenvo search --format c" "csv"
expect "quenvo set 00-1A-2B-3C-4D-5E --ga" "--gateway"
expect "quenvo restart --wait-" "--wait-back"
expect "quenvo apply --d" "--dry-run"
expect "quenvo-devsim --ig" "--ignore-set"
expect "quenvo-devsim --restart-o" "--restart-on-set"
expect "quenvo-devsim --quirks lowercase,esc" "lowercase,escapes"

# The long options a --help text lists, sorted, one line.
help_options() {
    grep -oE '(^|[ ,])--[a-z][a-z-]*' | sed 's/^[ ,]//' | sort -u | tr '\n' ' ' | sed 's/ $//'
}
for command in search set restart apply; do
    listed=$("$quenvo" --lang en "$command" --help | help_options)
    offered=$(complete_line "quenvo $command --")
    [[ $offered == "$listed" ]] ||
        fail "quenvo $command: completion offers \"$offered\", --help lists \"$listed\""
done
listed=$("$devsim" --help | help_options)
offered=$(complete_line "quenvo-devsim --")
[[ $offered == "$listed" ]] || fail "quenvo-devsim: completion offers \"$offered\", --help lists \"$listed\""

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Both completions parse and complete commands, options and their values."
