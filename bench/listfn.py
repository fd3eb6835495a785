def divmod_(a, b):
    r = []
    r.append(a // b)
    r.append(a % b)
    return r


def weigh(p):
    return p[0] * 3 + p[1]


def main():
    s = 0
    for i in range(1, 300001):
        p = divmod_(i, 7)
        p[1] = p[1] + 1
        s = s + weigh(p)
    print(s)


main()
