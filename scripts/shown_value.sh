# shellcheck shell=bash
# Sourced by the scripts: shown TEXT prints TEXT as their messages name a value they were given,
# by the tools' rule (tools/shown_text/shown_text.h): control characters escaped (\n, \r, \t,
# \xHH), and cut to 80 bytes with "..." at the end when longer, so that a message stays one short
# line whatever the value holds.
shown() {
  local LC_ALL=C
  local text="${1:0:81}" whole="" kept="" piece c i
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
    [ ${#whole} -gt 77 ] || kept="$whole"
    [ ${#whole} -le 80 ] || break
  done
  if [ ${#whole} -le 80 ] && [ ${#1} -le 81 ] && [ "$i" -ge ${#1} ]; then
    printf '%s' "$whole"
    return
  fi
  # No half of a UTF-8 character before the cut.
  while [[ "$kept" == *[$'\x80'-$'\xff'] ]]; do
    kept="${kept%?}"
  done
  printf '%s...' "$kept"
}
