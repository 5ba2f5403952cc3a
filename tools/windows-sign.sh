#!/usr/bin/env bash
# Signs Windows programs and libraries in place with Authenticode
# (osslsigncode, SHA-256), each file once more when signed already.
#
#   tools/windows-sign.sh FILE...
#
# The vendor's certificate and key come as a PKCS#12 file:
#   VANTREL_SIGNING_PKCS12=<file.p12>  VANTREL_SIGNING_PASSWORD_FILE=<file>
#   VANTREL_SIGNING_TIMESTAMP=<RFC 3161 time-stamp server's address> (optional)
# Without them a stand-in certificate made here on first use signs (kept in
# ${VANTREL_STANDIN_SIGNING:-/var/tmp/vantrel-standin-signing}): Windows
# trusts it nowhere, but the signature's form is the real one and the
# tests verify it. docs/windows.md tells how the vendor's replaces it.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
say() { echo "windows-sign: $*" >&2; }

if [ -n "${VANTREL_SIGNING_PKCS12:-}" ]; then
  credentials=(-pkcs12 "$VANTREL_SIGNING_PKCS12")
  [ -z "${VANTREL_SIGNING_PASSWORD_FILE:-}" ] || credentials+=(-readpass "$VANTREL_SIGNING_PASSWORD_FILE")
else
  standin=${VANTREL_STANDIN_SIGNING:-/var/tmp/vantrel-standin-signing}
  mkdir -p "$standin"
  exec 8> "$standin/.lock"
  flock 8
  if [ ! -f "$standin/certificate.pem" ]; then
    say "making a stand-in code-signing certificate in $standin"
    openssl req -x509 -newkey rsa:3072 -sha256 -days 825 -nodes -keyout "$standin/key.pem" \
      -out "$standin/certificate.pem.new" -subj "/O=Vantrel Inc./CN=Vantrel Inc. (stand-in, not for release)" \
      -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
    chmod 600 "$standin/key.pem"
    mv "$standin/certificate.pem.new" "$standin/certificate.pem"
  fi
  exec 8>&-
  credentials=(-certs "$standin/certificate.pem" -key "$standin/key.pem")
fi
timestamp=()
[ -z "${VANTREL_SIGNING_TIMESTAMP:-}" ] || timestamp=(-ts "$VANTREL_SIGNING_TIMESTAMP")

for file in "$@"; do
  osslsigncode sign "${credentials[@]}" "${timestamp[@]}" -h sha256 -n "Vantrel" -i "https://vantrel.com/" \
    -in "$file" -out "$file.signed" > /dev/null
  mv "$file.signed" "$file"
done
