# The same HS512 token with python3-jwt: SUBJECT ISSUER BASE64-KEY.
import base64
import sys
import time

import jwt

sub, iss, key = sys.argv[1], sys.argv[2], base64.b64decode(sys.argv[3])
now = int(time.time())
claims = {"sub": sub, "nbf": now, "exp": now + 300, "iat": now, "iss": iss, "aud": "Kelvane"}
print(jwt.encode(claims, key, algorithm="HS512"))
