# Sourced by the scripts: program_path BUILD_DIR PROGRAM prints where the build puts PROGRAM, or
# says which programs there are and fails.
program_path() {
  case "$2" in
    emberloom|plainloom) echo "$1/apps/loom/$2" ;;
    emberfield) echo "$1/apps/emberfield/emberfield" ;;
    *) echo "unknown program '$2': choose emberloom, plainloom or emberfield" >&2; return 2 ;;
  esac
}
