#!/usr/bin/env bash
# The page's link preview under a site's address: og:url and og:image absolute under it, with one
# slash between; relative to the page without it; and an address that is not a plain http(s) one,
# which would go into the page's attributes as it is, refused. Usage: site_url.sh PLATFORM-WEB
set -euo pipefail
web=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
page() {
    cmake -DTEMPLATE="$web/page/index.html" -DOUTPUT="$out/index.html" "-DSITE_URL=$1" -P "$web/export/page.cmake"
}
tag() {
    grep -o "<meta property=\"$1\" content=\"[^\"]*\">" "$out/index.html" | sed 's/.*content="\([^"]*\)".*/\1/'
}
page "https://example.org/fervolino"
[ "$(tag og:url)" = "https://example.org/fervolino/" ] || { echo "FAIL: og:url $(tag og:url)" >&2; exit 1; }
[ "$(tag og:image)" = "https://example.org/fervolino/preview.png" ] || { echo "FAIL: og:image $(tag og:image)" >&2; exit 1; }
page "https://example.org/"
[ "$(tag og:image)" = "https://example.org/preview.png" ] || { echo "FAIL: og:image $(tag og:image)" >&2; exit 1; }
page ""
[ "$(tag og:url)" = "./" ] && [ "$(tag og:image)" = "./preview.png" ] || { echo "FAIL: relative $(tag og:image)" >&2; exit 1; }
for bad in 'https://example.org/" onmouseover="alert(1)' 'javascript:alert(1)' 'https://example.org/<x>' 'https://example.org/?page=1'; do
    if page "$bad" 2>/dev/null; then
        echo "FAIL: $bad was taken" >&2
        exit 1
    fi
done
echo "og:url and og:image: absolute under a site's address, relative without one; odd addresses refused"
