#!/bin/sh
# The same HS512 token with the openssl command: SUBJECT ISSUER BASE64-KEY.
# Plain subject and issuer only (no JSON escaping).
set -eu
b64url() { base64 -w0 | tr '+/' '-_' | tr -d '='; }
now=$(date +%s)
header=$(printf '{"alg":"HS512","typ":"JWT"}' | b64url)
payload=$(printf '{"sub":"%s","nbf":%s,"exp":%s,"iat":%s,"iss":"%s","aud":"Kelvane"}' \
  "$1" "$now" "$((now + 300))" "$now" "$2" | b64url)
hexkey=$(printf '%s' "$3" | base64 -d | od -An -tx1 -v | tr -d ' \n')
signature=$(printf '%s.%s' "$header" "$payload" |
  openssl dgst -sha512 -mac HMAC -macopt "hexkey:$hexkey" -binary | b64url)
echo "$header.$payload.$signature"
