import json


def main():
    values = []
    for i in range(1, 30001):
        values.append(i * 7)
        values.append('name' + str(i))
    text = json.dumps(values)
    back = json.loads(text)
    total = 0
    length = 0
    for i, v in enumerate(back):
        if i % 2 == 0:
            total = total + v
        else:
            length = length + len(v)
    print(len(back))
    print(total)
    print(length)


main()
