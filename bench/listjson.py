import json


def main():
    values = []
    i = 0
    while i < 100000:
        i = i + 1
        values.append(i * 3)
    text = json.dumps(values)
    back = json.loads(text)
    total = 0
    i = 0
    n = len(back)
    while i < n:
        total = total + back[i]
        i = i + 1
    print(n)
    print(total)


main()
