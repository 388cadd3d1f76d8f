# shellcheck shell=bash
# Sourced by the scripts: shown TEXT prints TEXT as their messages name a value they were given,
# by the tools' rule (tools/shown_text/shown_text.h): control characters escaped (\n, \r, \t,
# \xHH), and cut to 80 bytes with "..." at the end when longer, so that a message stays one short
# line whatever the value holds.
shown() {
  local LC_ALL=C
  local text="${1:0:81}" whole="" kept="" next=0 piece c i
  for ((i = 0; i < ${#text}; i++)); do
    c="${text:i:1}"
    case "$c" in
      $'\n') piece='\n' ;;
      $'\r') piece='\r' ;;
      $'\t') piece='\t' ;;
      [[:cntrl:]]) printf -v piece '\\x%02x' "'$c" ;;
      *) piece="$c" ;;
    esac
    whole+="$piece"
    [ ${#whole} -gt 77 ] || { kept="$whole" && next=$((i + 1)); }
    [ ${#whole} -le 80 ] || break
  done
  if [ ${#whole} -le 80 ] && [ ${#1} -le 81 ] && [ "$i" -ge ${#1} ]; then
    printf '%s' "$whole"
    return
  fi
  # No half of a UTF-8 character before the cut: when the byte after it continues a character,
  # that character's bytes in kept go.
  if [[ "${1:next:1}" == [$'\x80'-$'\xbf'] ]]; then
    while [[ "$kept" == *[$'\x80'-$'\xbf'] ]]; do
      kept="${kept%?}"
    done
    [[ "$kept" != *[$'\xc0'-$'\xff'] ]] || kept="${kept%?}"
  fi
  printf '%s...' "$kept"
}
