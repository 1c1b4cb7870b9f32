# Lines of 100 000 tokens: only the first 400 tokens of a line are read.
nums = " ".join(str(k) for k in range(1, 100001))
lines = [
    "hrgb " + nums,   # RGB takes values 1 to 356
    # one value short of the whole table: the 356th keeps its value
    "hrgb " + " ".join(str(k) for k in range(1001, 1356)),
    "lyn " + nums,    # the name: tokens 1 to 399
    nums,             # 400 numbers: no record
    "0 0 1 1",
    # the same name again, on layer 1, split the slower way: behind a control character
    "ly1",
    "lyn\x01 " + nums,
]
with open("JWC_TEMP.TXT", "w", newline="") as f:
    f.write("\r\n".join(lines) + "\r\n")
