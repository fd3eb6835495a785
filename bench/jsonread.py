import json


def main():
    with open("build-bench/bigjson.json", encoding="utf-8") as f:
        text = f.read()
    doc = json.loads(text)
    print(len(doc))
    print("%.20g" % doc[-1]["x"])


main()
