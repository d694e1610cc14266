# install_missing.sh - sourced by the scripts that need Debian packages.
#
#   . tools/install_missing.sh
#   install_missing "${missing[@]}"   # does nothing when no package is named

# Installs the named packages with apt-get, without questions or stdin.
install_missing() {
  [ $# -gt 0 ] || return 0
  export DEBIAN_FRONTEND=noninteractive
  apt-get update </dev/null
  apt-get install -y --no-install-recommends "$@" </dev/null
}
