# What every bench script does alike with its arguments, as the disk's programs do:
# --help prints the script's opening comment and --version its version line, both
# with status 0; any other argument starting with '-' is refused in one line on
# standard error with status 2. Sourced first by a script, with its arguments:
#   source "$(dirname "$0")/script_options.sh" "$@"
script_name=$(basename "$0")
script_usage() { sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"; }
script_version() {
  sed -n 's/^project(Volmira VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt"
}
for script_argument in "$@"; do
  case $script_argument in
    --help) script_usage; exit 0 ;;
    --version) echo "$script_name $(script_version)"; exit 0 ;;
  esac
done
for script_argument in "$@"; do
  case $script_argument in
    -?*)
      echo "$script_name: unknown option $script_argument (try --help)" >&2
      exit 2
      ;;
  esac
done
unset script_argument
