# shellcheck shell=bash
# Sourced by the scripts: preload_path LIBRARY FOLDER prints a path of LIBRARY that LD_PRELOAD can
# take. LD_PRELOAD splits its list at spaces and colons, so a library under such a path is linked
# into FOLDER (a private temporary folder) and named from there; fails with status 2 and says so
# when FOLDER's own path has one too.
preload_path() {
  local library="$1" folder="$2"
  case "$library" in
    *[[:space:]:]*) ;;
    *)
      echo "$library"
      return 0
      ;;
  esac
  case "$folder" in
    *[[:space:]:]*)
      echo "the library '$library' and the temporary folder '$folder' both have a space or" \
        "colon in their path, which LD_PRELOAD cannot take: set TMPDIR to a folder without one" >&2
      return 2
      ;;
  esac
  local link
  link="$folder/preload-$(basename -- "$library" | tr -c 'A-Za-z0-9._\n-' _)"
  ln -sf -- "$library" "$link" || return 2
  echo "$link"
}
