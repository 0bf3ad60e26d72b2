# The one configuration of the build folder, for every command that builds in it (scripts/test,
# scripts/demo): RelWithDebInfo with warnings as errors. A folder configured otherwise (by hand,
# or by an older demo without -Werror) is configured again, so the tests never build quietly
# without -Werror after a demo. Sourced; needs cmake.

dervani_build_type=RelWithDebInfo

# dervani_configure SOURCE_ROOT BUILD_FOLDER
dervani_configure() {
    local root=$1 build=$2 cache=$2/CMakeCache.txt
    if [ -f "$build/build.ninja" ] && grep -qx "CMAKE_BUILD_TYPE:STRING=$dervani_build_type" "$cache" 2>/dev/null \
        && grep -qx 'DERVANI_WERROR:BOOL=ON' "$cache" 2>/dev/null; then
        return 0
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=$dervani_build_type -DDERVANI_WERROR=ON
}
