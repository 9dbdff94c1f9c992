#!/usr/bin/env bash
# End-to-end under Wine: Lexora's start-up names, in one message box, the word list files of
# its configuration folder that the word store cannot read, and says nothing when it can
# read them all.   e2e_wordfile_notice.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../e2e/lib/harness.sh"
e2e_init wordfile-notice "$1"

program=$E2E_TMP/Lexora
cp -r "$E2E_PRODUCT" "$program"
exe=$program/Lexora.exe
probe() { e2e_probe "$@"; }

# The shipped Lexora.ini keeps the configuration in the program folder.
printf '\xff\xfe' >"$program/T.TXT"
python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], "rb").read().decode("latin-1").encode("utf-16-le"))' \
  "$E2E_PRODUCT/T.TXT" >>"$program/T.TXT"
head -c 60 "$E2E_PRODUCT/U.TXT" >"$program/U.TXT"
tr -d '\r' <"$E2E_PRODUCT/V.TXT" >"$program/V.TXT"   # LF line ends: read as any other

e2e_start lexora "$exe"
box=$(probe msgbox 20000)
e2e_eq "one box, captioned" "caption=Lexora" "$(grep '^caption=' <<<"$box")"
e2e_eq "with the warning icon" "icon=warning" "$(grep '^icon=' <<<"$box")"
text=$(grep '^text=' <<<"$box")
e2e_check "it names the UTF-16 file" grep -q 'T\.TXT' <<<"$text"
e2e_check "and the one whose header was cut" grep -q 'U\.TXT' <<<"$text"
e2e_check "not the file with LF line ends" eval "! grep -q 'V\.TXT' <<<\"\$text\""
e2e_check "nor a readable one" eval "! grep -q 'A\.TXT' <<<\"\$text\""
e2e_check "Lexora waits for it" eval '[ "$(probe exists LEXORA)" = no ]'
probe press "$(sed -n 's/^hwnd=//p' <<<"$box")" OK >/dev/null
e2e_check "then starts" probe wait LEXORA 20000
e2e_check "with no second box" eval '! probe msgbox 1500'
e2e_check "the files are left as they were" cmp -s <(head -c 60 "$E2E_PRODUCT/U.TXT") "$program/U.TXT"
probe close LEXORA >/dev/null
e2e_stop "$lexora" 15000

# Every file readable: no box at all.
cp "$E2E_PRODUCT/T.TXT" "$E2E_PRODUCT/U.TXT" "$program/"
e2e_start lexora "$exe"
e2e_check "readable files: Lexora starts" probe wait LEXORA 20000
e2e_check "and shows no box" eval '! probe msgbox 1500'
probe close LEXORA >/dev/null
e2e_stop "$lexora" 15000

e2e_finish
