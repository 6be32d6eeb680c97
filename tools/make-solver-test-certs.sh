#!/usr/bin/env bash
# Makes the certificates and keys the solver link tests use, in the folder given (made if missing):
#   service.crt / service.key     the service's self-signed certificate (its own authority), CN 127.0.0.1
#   client.crt / client.key       the client's self-signed certificate, CN 127.0.0.1; the key is an
#                                 encrypted PKCS#8 key opened with the pass phrase given
#   other.crt / other.key         a third self-signed certificate, CN 127.0.0.1: an authority nobody trusts
#   service-expired.crt           the service's key, valid only in 2000
#   client-expired.crt            the client's key, valid only in 2000
#   service-wrongname.crt         the service's key, CN localhost
# Usage: make-solver-test-certs.sh FOLDER PASSPHRASE [BITS]
set -euo pipefail
dir="$1"
passphrase="$2"
bits="${3:-2048}"
mkdir -p "$dir"
cd "$dir"

extensions() {
  cat <<'EOF'
[req]
distinguished_name = dn
prompt = no
[dn]
[v3]
basicConstraints = critical, CA:TRUE
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
keyUsage = critical, digitalSignature, keyEncipherment, keyCertSign
EOF
}
extensions > req.cnf

selfsigned() { # key name days subject out
  openssl req -new -x509 -config req.cnf -extensions v3 -key "$1" -sha256 -days "$2" -subj "$3" -out "$4" 2>/dev/null
}

for name in service client other; do
  openssl genpkey -algorithm RSA -pkeyopt "rsa_keygen_bits:$bits" -out "$name.plain.key" 2>/dev/null
done
selfsigned service.plain.key 3650 "/CN=127.0.0.1" service.crt
selfsigned client.plain.key 3650 "/CN=127.0.0.1" client.crt
selfsigned other.plain.key 3650 "/CN=127.0.0.1" other.crt
selfsigned service.plain.key 3650 "/CN=localhost" service-wrongname.crt
mv service.plain.key service.key
mv other.plain.key other.key
# The client key as the installation has it: encrypted PKCS#8.
printf '%s' "$passphrase" > pass.txt
openssl pkcs8 -topk8 -v2 aes-256-cbc -in client.plain.key -out client.key -passout file:pass.txt
rm -f pass.txt

# Certificates that expired long ago: signed by the tool's small authority mode, which takes dates.
expired() { # key out
  rm -rf ca.db && mkdir ca.db && : > ca.db/index.txt && echo 01 > ca.db/serial
  cat > ca.cnf <<'EOF'
[ca]
default_ca = old
[old]
database = ca.db/index.txt
new_certs_dir = ca.db
serial = ca.db/serial
default_md = sha256
policy = any
unique_subject = no
copy_extensions = none
[any]
commonName = supplied
[v3]
basicConstraints = critical, CA:TRUE
subjectKeyIdentifier = hash
keyUsage = critical, digitalSignature, keyEncipherment, keyCertSign
EOF
  openssl req -new -config req.cnf -key "$1" -subj "/CN=127.0.0.1" -out old.csr 2>/dev/null
  openssl ca -batch -config ca.cnf -selfsign -keyfile "$1" -in old.csr -extensions v3 \
    -startdate 20000101000000Z -enddate 20001231000000Z -notext -out "$2" 2>/dev/null
  rm -rf ca.db ca.cnf old.csr
}
expired service.key service-expired.crt
expired client.plain.key client-expired.crt
rm -f client.plain.key req.cnf
