# Lines of ten megabytes each, of blanks, of one token and of five million tokens.
lines = [
    "hk 1" + " " * 10_000_000 + "2",
    'z1"' + "ab " * 3_400_000,
    "1 " * 5_000_000,
    "0 0 3 4",
]
with open("JWC_TEMP.TXT", "w", newline="") as f:
    f.write("\r\n".join(lines) + "\r\n")
