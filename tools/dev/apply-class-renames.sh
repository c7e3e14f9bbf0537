#!/usr/bin/env bash
# Renames classes, templates and interfaces across the tree, so that each carries the name the
# design gives it. Safe to run on any later tree and to run again:
# - every rename replaces whole words only (the old name, and the old name followed by "Test"
#   for test suites and fixtures), in every tracked text file but this one;
# - a file named after the old name (Old.h, Old.cpp, OldTest.cpp, wherever it lives) moves with
#   `git mv` to the same folder under the new name, so includes follow with the word rename;
# - a rename whose old name no longer occurs is skipped, so a second run changes nothing;
# - the C++ files it changed are formatted with the tree's clang-format when it is installed
#   (longer or shorter names move line breaks and the sorted includes).
# Run it from anywhere inside the work tree; it leaves the changes staged or unstaged for the
# caller to review and commit.
set -euo pipefail

root=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)
cd "$root"
self=tools/dev/apply-class-renames.sh
formatter=clang-format-14

# old name -> new name, one pair a line.
renames=(
    # The aggregate filter's published member lists and its output values held as pointers.
    "TMemberList TConstVectorMapper"
    "TPointerValues TPointersValueVector"
    # The parsed SVG image (over librsvg, which takes the place of nanosvg here); moves
    # framework/graphics/CRsvgSVGImage.{h,cpp}.
    "CRsvgSVGImage CNanoSVGImage"
    # The plug-in internals' static settings; moves audio/plugin/IAudioPluginStaticSettings.h.
    "IAudioPluginStaticSettings IStaticSettings"
    # The skin UI element handler's record of one registered custom widget element.
    "SCustomWidgetType CCustomWidgetParser"
    # The skin GUI's skin state read off the user-interface thread, carried there to be applied.
    "STempState CTempState"
    # The polyphase half-band filter of the oversamplers, the decimation chain and the frequency
    # shifter; moves audio/dsp/algorithm/HalfBandFilterProc.{h,cpp}.
    "HalfBandFilterProc CHalfBandFilter"
)

changed_cpp=()

# The tracked files named after old: old.ext and oldTest.ext, in any folder.
named_files()
{
    git ls-files | awk -F/ -v old="$1" '{ if (index($NF, old ".") == 1 || index($NF, old "Test.") == 1) print }'
}

# Moves the tracked files named after old to the new name, in the same folder.
move_files()
{
    local old=$1 new=$2 path dir base rest target
    while IFS= read -r path; do
        [ -n "$path" ] || continue
        dir=$(dirname "$path")
        base=$(basename "$path")
        rest=${base#"$old"}
        target="$dir/$new$rest"
        [ "$dir" = "." ] && target="$new$rest"
        if [ -e "$target" ]; then
            echo "  keep $path: $target exists" >&2
            continue
        fi
        git mv "$path" "$target"
        echo "  moved $path -> $target"
    done < <(named_files "$old")
}

# Replaces old (and oldTest) by new (and newTest) as whole words in every tracked text file.
replace_words()
{
    local old=$1 new=$2 file
    while IFS= read -r file; do
        [ -n "$file" ] || continue
        grep -qE "\\b${old}(Test)?\\b" "$file" || continue
        sed -i -E "s/\\b${old}(Test)?\\b/${new}\\1/g" "$file"
        echo "  edited $file"
        case "$file" in
        *.h | *.cpp | *.c | *.hpp) changed_cpp+=("$file") ;;
        esac
    done < <(git grep -lI -F -e "$old" -- . ":(exclude)$self" || true)
}

for pair in "${renames[@]}"; do
    read -r old new <<<"$pair"
    if ! git grep -qI -w -e "$old" -e "${old}Test" -- . ":(exclude)$self" &&
        [ -z "$(named_files "$old")" ]; then
        echo "$old -> $new: nothing to do"
        continue
    fi
    echo "$old -> $new"
    move_files "$old" "$new"
    replace_words "$old" "$new"
done

if [ ${#changed_cpp[@]} -gt 0 ]; then
    if command -v "$formatter" >/dev/null 2>&1; then
        mapfile -t unique < <(printf '%s\n' "${changed_cpp[@]}" | sort -u)
        "$formatter" -i "${unique[@]}"
        echo "formatted ${#unique[@]} C++ file(s) with $formatter"
    else
        echo "warning: $formatter not found; format the edited C++ files with scripts/format.sh" >&2
    fi
fi
